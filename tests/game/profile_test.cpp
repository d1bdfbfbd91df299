// The class-wide fields table (kinds, snapshots, texts), the saturating sums
// and the keys the profile loader leaves in the store: what the driver scripts
// lean on but cannot see themselves (to a script an absent key reads as a 0).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "arena/EffectHolder.h"
#include "boss/Boss.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/math.h"
#include "host/prefs.h"
#include "host/web.h"
#include "level/PlayerMovingCube.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Game.h"

namespace {

// The tests share the game's class-wide fields, which outlive any one test, so those that change
// them take a FieldSnapshot first and restore it at the end. The loader tests run the loader
// script alone in a small scene over an in-memory store, then compare the whole store with an
// expected map, so that a missing key and a surplus one both fail. The field tests take the table
// from makeGame and look entries up by name, checking the kind, the address and the text of what
// they find. The sums and products are checked with plain values and touch no shared state.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// ---------------------------------------------------------------- saturating sums

TEST(Saturate, StopsAtTheThirtyTwoBitLimits) {
    EXPECT_EQ(host::saturate(0), 0);
    EXPECT_EQ(host::saturate(kMax), kMax);
    // kMax is widened before the 1 is added; in 32 bits the sum itself would overflow before
    // saturate saw it.
    EXPECT_EQ(host::saturate(std::int64_t{kMax} + 1), kMax);
    EXPECT_EQ(host::saturate(std::numeric_limits<std::int64_t>::max()), kMax);
    EXPECT_EQ(host::saturate(kMin), kMin);
    // The mirror of the upper limit: widened first, then one step below the smallest 32-bit value.
    EXPECT_EQ(host::saturate(std::int64_t{kMin} - 1), kMin);
    EXPECT_EQ(host::saturate(std::numeric_limits<std::int64_t>::min()), kMin);
}

TEST(Saturate, SumsAndProductsThatWouldWrapStopInstead) {
    struct Case {
        std::int32_t a;
        // The second addend is 64 bits wide, so that amounts far outside the 32-bit range, such as
        // 2^40, can be passed without being cut down first.
        std::int64_t b;
        std::int32_t sum;
    };
    // kMax - 5 plus 5 lands exactly on the limit, and plus 6 would pass it by one; both give kMax.
    // Adding the largest 64-bit value to 1 would overflow even a 64-bit sum, so widening alone is
    // not enough for addSat. A start at the opposite limit does not matter either: kMin + 2^33 is
    // 6442450944, which stops at kMax.
    for (const Case& c : {Case{2, 3, 5}, Case{kMax, 1, kMax}, Case{kMax - 5, 5, kMax}, Case{kMax - 5, 6, kMax},
                          Case{kMin, -1, kMin}, Case{0, -1, -1}, Case{kMin, kMax, -1},
                          Case{100, std::int64_t{1} << 40, kMax}, Case{-100, -(std::int64_t{1} << 40), kMin},
                          Case{1, std::numeric_limits<std::int64_t>::max(), kMax},
                          Case{-1, std::numeric_limits<std::int64_t>::min(), kMin},
                          Case{kMin, std::int64_t{1} << 33, kMax}, Case{kMax, -(std::int64_t{1} << 33), kMin}})
        EXPECT_EQ(host::addSat(c.a, c.b), c.sum) << c.a << " + " << c.b;

    struct Product {
        // Both factors are 32 bits wide, so the exact product always fits in 64 bits, unlike the
        // sums above.
        std::int32_t a, b, product;
    };
    // 65536 * 65536 is 2^32, whose low 32 bits are all zero, so a wrapping product would read 0
    // instead of kMax. kMin * -1 is 2^31, one more than kMax, while kMin * 1 has to stay at kMin.
    for (const Product& c : {Product{4, 2499, 9996}, Product{-3, 7, -21}, Product{65536, 65536, kMax},
                             Product{65536, -65536, kMin}, Product{kMin, -1, kMax}, Product{kMin, 1, kMin},
                             Product{kMax, 0, 0}})
        EXPECT_EQ(host::mulSat(c.a, c.b), c.product) << c.a << " * " << c.b;
}

// ---------------------------------------------------------------- the profile loader

using Store = std::map<std::string, std::int32_t>;

// A level scene that holds only the loader.
std::vector<host::SceneDef> loaderScene() {
    // The scene carries the level's name because that is the scene the loader asks for after a
    // first run. The function builds the scene anew on each load, so the reload gets a fresh
    // loader whose start runs again.
    return {{"1lvl", [](host::Game& g) {
                 host::ObjectDef d;
                 d.name = "SaveInformation";
                 g.create(d).add<game::SaveInformation>();
             }}};
}

// A new fixture is built for each test, so the store starts empty and the snapshot is taken before
// the test body changes a field. The restore sits in TearDown, which also runs when an ASSERT ends
// the body early.
class Loader : public ::testing::Test {
protected:
    void TearDown() override { fields.restore(); }

    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
};

// Eight skin keys, which all contain "Block", and nine others. A skin key holding 2 marks the
// chosen skin, here the yellow one. The keys are matched letter by letter, odd spellings included.
const Store kFirstRun{
    {"HighScore", 0},   {"Money", 0},        {"xHearts", 1},       {"Attemps", 3},      {"GreenBlock", 0},
    {"YellowBlock", 2}, {"OrrangeBlock", 0}, {"PinkBlock", 0},     {"BlueBlock", 0},    {"PurpleBlock", 0},
    {"DarkBlueBlock", 0}, {"DarkGreenBlock", 0}, {"Level", 0},     {"xBigBariers", 1},  {"xChangers", 1},
    {"xScalings", 1},   {"Deathes", 0},
};

// The first run writes the 17 keys and nothing else, leaves the mirrors as
// they were and loads the level scene again; there the loader finds the
// profile, fills the mirrors and writes nothing more.
TEST_F(Loader, FirstRunWritesExactlyTheDefaultProfileAndReloads) {
    // 7, 8 and 9 differ from the defaults 0, 0 and 1, so the checks below can tell a mirror that
    // was left alone from one that was filled.
    game::SaveInformation::highScore = 7;
    game::SaveInformation::money = 8;
    game::SaveInformation::xHearts = 9;
    host::Game g({prefs, ads, web}, loaderScene());
    g.loadScene("1lvl");
    g.frame();
    // The whole map is compared, so one key too many fails just like a missing one.
    EXPECT_EQ(prefs.all(), kFirstRun);
    EXPECT_EQ(game::SaveInformation::highScore, 7);
    EXPECT_EQ(game::SaveInformation::money, 8);
    EXPECT_EQ(game::SaveInformation::xHearts, 9);
    // An ASSERT, because everything after it relies on the next frame carrying out the reload.
    ASSERT_TRUE(g.loadPending());
    g.frame();
    EXPECT_EQ(g.sceneName(), "1lvl");
    EXPECT_FALSE(g.loadPending());
    // The attempts rule stays quiet on this second pass: "Attemps" now holds 3 rather than 0, so
    // "Level" keeps its 0 instead of becoming 1.
    EXPECT_EQ(prefs.all(), kFirstRun);
    // Now the mirrors show the stored defaults in place of 7, 8 and 9.
    EXPECT_EQ(game::SaveInformation::highScore, 0);
    EXPECT_EQ(game::SaveInformation::money, 0);
    EXPECT_EQ(game::SaveInformation::xHearts, 1);
}

// The first run's keys when a skin was already chosen: the skin keys stay as
// they were (absent ones stay absent), the other nine take their defaults.
Store firstRunKeeping(const Store& skins) {
    // Skin keys are told apart by the "Block" in their names, which none of the other nine keys
    // contains. A new key with that word in it would be taken for a skin and left out of the
    // defaults.
    Store s;
    for (const auto& [key, value] : kFirstRun)
        if (key.find("Block") == std::string::npos) s[key] = value;
    // Only the skins passed in are added. With {"DarkGreenBlock", 2} the result has ten keys: the
    // nine defaults and that one.
    for (const auto& [key, value] : skins) s[key] = value;
    return s;
}

// Any one of "HighScore", "Money" and "xHearts" makes a profile: no default is
// written, only the attempts rule's two keys (the absent "Attemps" reads 0).
// Other keys alone make none, and the first run writes over them, except the
// skin keys when one of them already holds 2 (a skin chosen before the first
// level run).
TEST_F(Loader, WhichKeysMakeAProfile) {
    struct Case {
        Store before;
        Store after;
        // Whether the loader has asked for the scene again after its first frame, which goes
        // together with writing the defaults.
        bool reloads;
    };
    // In the first three rows the absent "Attemps" reads 0, so "Level" becomes 1 and "Attemps" 3.
    // In the fourth, "Money" is 0 yet still makes a profile, because presence counts and not the
    // value; its "Attemps" of 2 leaves "Level" at 4. In the sixth, "PinkBlock" holds 1, not 2, so
    // no skin counts as chosen and the defaults replace it with 0.
    const Case cases[] = {
        {{{"HighScore", 99}}, {{"HighScore", 99}, {"Level", 1}, {"Attemps", 3}}, false},
        {{{"Money", 40}}, {{"Money", 40}, {"Level", 1}, {"Attemps", 3}}, false},
        {{{"xHearts", 2}}, {{"xHearts", 2}, {"Level", 1}, {"Attemps", 3}}, false},
        {{{"Money", 0}, {"Attemps", 2}, {"Level", 4}}, {{"Money", 0}, {"Attemps", 2}, {"Level", 4}}, false},
        {{{"Level", 4}, {"Attemps", 1}, {"Deathes", 3}, {"xScalings", 9}}, kFirstRun, true},
        {{{"PinkBlock", 1}, {"GreenBlock", 0}}, kFirstRun, true},
        {{{"YellowBlock", 0}, {"GreenBlock", 2}}, firstRunKeeping({{"YellowBlock", 0}, {"GreenBlock", 2}}), true},
        {{{"DarkGreenBlock", 2}}, firstRunKeeping({{"DarkGreenBlock", 2}}), true},
    };
    for (const Case& c : cases) {
        // The map is sorted by key, so the label is the alphabetically first key, not the first
        // one written: the row with "Money", "Attemps" and "Level" shows as "Attemps and more".
        // Each row needs at least one key, since begin is dereferenced.
        SCOPED_TRACE(c.before.begin()->first + (c.before.size() > 1 ? " and more" : ""));
        // A store of its own for each row, in place of the fixture's, so that keys written in one
        // case cannot make a profile in the next.
        host::MemoryPrefs store;
        for (const auto& [key, value] : c.before) store.set(key, value);
        host::Game g({store, ads, web}, loaderScene());
        g.loadScene("1lvl");
        g.frame();
        EXPECT_EQ(store.all(), c.after);
        // Only one frame has run, so a reload that was asked for is still pending and the store
        // holds what the first pass alone wrote.
        EXPECT_EQ(g.loadPending(), c.reloads);
    }
}

// ---------------------------------------------------------------- the table

enum class Kind { Flag, Integer, Float, Colour, Handle };

// Handle is what remains when no other type matches. A further pointer type in FieldPtr would be
// reported as a handle until it gets a line here.
Kind kindOf(const game::FieldPtr& p) {
    if (std::holds_alternative<bool*>(p)) return Kind::Flag;
    if (std::holds_alternative<std::int32_t*>(p)) return Kind::Integer;
    if (std::holds_alternative<float*>(p)) return Kind::Float;
    if (std::holds_alternative<host::Color*>(p)) return Kind::Colour;
    return Kind::Handle;
}

// Every class-wide field of the game with its type; the first values are
// checked by the driver script profile/fields.play.
TEST(Fields, EveryFieldIsThereOnceWithItsType) {
    // Written out by hand, apart from the game's own table, so a field added, dropped or given
    // another type there has to be changed here too. Upper and lower case matter, as in
    // "wall1Animation" and "Wall2Animation".
    const std::vector<std::pair<std::string, Kind>> want{
        {"RedBomb.lose", Kind::Flag},
        {"PauseButton.pause", Kind::Flag},
        {"PauseButton.i", Kind::Integer},
        {"RedBomb.shooting", Kind::Flag},
        {"SpawnBombs.level", Kind::Integer},
        {"SpawnBombs.score", Kind::Integer},
        {"SpawnBombs.tutorialAgain", Kind::Flag},
        {"SettingsPanel.open", Kind::Flag},
        {"SaveInformation.xHearts", Kind::Integer},
        {"SaveInformation.money", Kind::Integer},
        {"SaveInformation.highScore", Kind::Integer},
        {"RedBomb.lifes", Kind::Integer},
        {"MoneyBomb.plus", Kind::Integer},
        {"TapCube.moneyBomb", Kind::Flag},
        {"LoseMenu.plusWatchMon", Kind::Integer},
        {"PlayerMovingCube.mousPPX", Kind::Float},
        {"PlayerMovingCube.mous_PPX", Kind::Float},
        {"PolAnimation.firstWALLcolor", Kind::Integer},
        {"PolAnimation.secondWALLcolor", Kind::Integer},
        {"Spike.shouldAnimSpike1", Kind::Flag},
        {"BigBarierButton.isBigBarier", Kind::Flag},
        {"BigBarierButton.xBigBariers", Kind::Integer},
        {"Barier.isActiveBarier", Kind::Flag},
        {"Barier.idleBarier", Kind::Flag},
        {"ChangeBombsButton.isChangerActive", Kind::Flag},
        {"SCalingButton.isScaling", Kind::Flag},
        {"TimeBomb.isActive", Kind::Flag},
        {"TimePanelAnimation.i", Kind::Integer},
        {"CameraShaking.shouldShake", Kind::Flag},
        {"Boss.hp", Kind::Integer},
        {"Boss.o", Kind::Integer},
        {"Boss.my", Kind::Colour},
        {"Boss.isGameBoss", Kind::Flag},
        {"Boss.isStopKursor", Kind::Flag},
        {"BossRandomMoving.speed", Kind::Float},
        {"CamerShake.bossTouchWall", Kind::Flag},
        {"CamerShake.lazerShake", Kind::Flag},
        {"CamerShake.shoot", Kind::Flag},
        {"CamerShake.damageForBoss", Kind::Flag},
        {"LazerTriangle.isLazer", Kind::Flag},
        {"TapCubik.bossSTAGE", Kind::Integer},
        {"TapCubik.mousPPX", Kind::Float},
        {"TapCubik.mous_PPX", Kind::Float},
        {"TapCubik.mousPPXy", Kind::Float},
        {"TapCubik.mous_PPXy", Kind::Float},
        {"TapCubik.bossLOSE", Kind::Flag},
        {"TapCubik.loseB", Kind::Flag},
        {"TapCubik.win", Kind::Flag},
        {"ArrowButtonShop.pageOfShop", Kind::Integer},
        {"ParticleRed.ps", Kind::Handle},
        {"ParticleRed2.ps2", Kind::Handle},
        {"ParticleMediacl.psMed", Kind::Handle},
        {"MoneyParticle.psMoney", Kind::Handle},
        {"ParticleTimeBomb.psTime", Kind::Handle},
        {"DeathParticle.psDeath", Kind::Handle},
        {"BarierParticle.psBarier", Kind::Handle},
        {"BuyParticle.psBuy", Kind::Handle},
        {"BigBarierAnimation.bigBarierAnim", Kind::Handle},
        {"ShopList.anim", Kind::Handle},
        {"wall1Animation.animW", Kind::Handle},
        {"Wall2Animation.animW2", Kind::Handle},
        {"wall1Animation.wall2Rend", Kind::Handle},
        {"Wall2Animation.wall1Rend", Kind::Handle},
    };
    const auto fields = game::makeGame().fields;
    // The equal count, the distinct names and the lookup of each wanted name below together show
    // that the table holds these fields and no others.
    EXPECT_EQ(fields.size(), want.size());
    std::set<std::string> names;
    std::set<const void*> places;
    for (const auto& f : fields) {
        EXPECT_TRUE(names.insert(f.name).second) << "twice: " << f.name;
        // The visit turns each typed pointer into a plain address, so that fields of different
        // types can be compared in one set. insert reports false for an address already there,
        // which catches two names set to the same variable.
        EXPECT_TRUE(places.insert(std::visit([](auto* p) { return static_cast<const void*>(p); }, f.ptr)).second)
            << f.name << " shares its field with another name";
    }
    for (const auto& [name, kind] : want) {
        const game::Field* f = game::findField(fields, name);
        // An ASSERT, because the next line reads through f; a missing name ends the test here.
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(kindOf(f->ptr), kind) << name;
    }
    // A lookup needs the full name in its exact case: a wrong capital, a name without its class
    // and an empty name each give null, which callers have to check for.
    EXPECT_EQ(game::findField(fields, "SpawnBombs.Score"), nullptr);
    EXPECT_EQ(game::findField(fields, "score"), nullptr);
    EXPECT_EQ(game::findField(fields, ""), nullptr);
}

// ---------------------------------------------------------------- snapshots

TEST(FieldSnapshot, RestorePutsBackEveryKindAsTaken) {
    const game::FieldSnapshot atStart;
    // One field of each of the five kinds, copied by hand, so that the restore is checked against
    // values that did not come from the snapshot.
    const bool lose = game::RedBomb::lose;
    const std::int32_t score = game::SpawnBombs::score;
    const float bound = game::PlayerMovingCube::mousPPX;
    const host::Color tint = game::Boss::my;
    const host::Ref ps = game::ParticleRed::ps;

    game::RedBomb::lose = !lose;
    game::SpawnBombs::score = score + 4321;
    game::PlayerMovingCube::mousPPX = bound - 1.25f;
    game::Boss::my = {0.1f, 0.2f, 0.3f, 0.4f};
    // This id is only stored and compared; nothing looks up an object by it.
    game::ParticleRed::ps = host::Ref{ps.id + 99};

    // A second snapshot holds the changed values.
    const game::FieldSnapshot changed;
    // Changed after the second snapshot was taken, so the later check for score + 4321 shows that
    // a snapshot keeps values of its own and does not follow the live field.
    game::SpawnBombs::score = 7;
    atStart.restore();
    EXPECT_EQ(game::RedBomb::lose, lose);
    EXPECT_EQ(game::SpawnBombs::score, score);
    EXPECT_EQ(game::PlayerMovingCube::mousPPX, bound);
    EXPECT_EQ(game::Boss::my.r, tint.r);
    EXPECT_EQ(game::Boss::my.g, tint.g);
    EXPECT_EQ(game::Boss::my.b, tint.b);
    EXPECT_EQ(game::Boss::my.a, tint.a);
    EXPECT_EQ(game::ParticleRed::ps, ps);

    // Restoring one snapshot leaves the other usable, and they need not be restored in the order
    // they were taken.
    changed.restore();
    EXPECT_EQ(game::RedBomb::lose, !lose);
    EXPECT_EQ(game::SpawnBombs::score, score + 4321);
    // The same expression as in the assignment, so the floats match exactly and need no tolerance.
    EXPECT_EQ(game::PlayerMovingCube::mousPPX, bound - 1.25f);
    EXPECT_EQ(game::Boss::my.b, 0.3f);
    EXPECT_EQ(game::ParticleRed::ps, host::Ref{ps.id + 99});
    // The fields outlive the test, so the starting values go back for whichever test runs next.
    atStart.restore();
}

// ---------------------------------------------------------------- texts

TEST(FieldText, EachKindReadsAsTheDriverComparesIt) {
    const game::FieldSnapshot atStart;
    const auto fields = game::makeGame().fields;
    // An unknown name gives a text that says so, which makes a misspelt field fail with a readable
    // message and avoids reading through a null pointer.
    auto text = [&](const std::string& name, const host::Game* scene = nullptr) {
        const game::Field* f = game::findField(fields, name);
        return f ? game::fieldText(*f, scene) : "no field " + name;
    };
    game::RedBomb::lose = false;
    EXPECT_EQ(text("RedBomb.lose"), "false");
    game::RedBomb::lose = true;
    EXPECT_EQ(text("RedBomb.lose"), "true");
    game::SpawnBombs::score = -12;
    EXPECT_EQ(text("SpawnBombs.score"), "-12");
    game::SpawnBombs::score = kMax;
    EXPECT_EQ(text("SpawnBombs.score"), "2147483647");
    game::PlayerMovingCube::mous_PPX = -7.84f;
    EXPECT_EQ(text("PlayerMovingCube.mous_PPX"), "-7.84");
    // The nearest float to 0.6 is about 0.60000002; the text has to be the short form, since that
    // is what gets compared.
    game::PlayerMovingCube::mousPPX = 0.6f;
    EXPECT_EQ(text("PlayerMovingCube.mousPPX"), "0.6");
    // Channels come in the order red, green, blue, alpha, and whole values are written without
    // decimals.
    game::Boss::my = {1, 0.498f, 0, 1};
    EXPECT_EQ(text("Boss.my"), "(1, 0.498, 0, 1)");
    game::ParticleRed::ps = {};
    EXPECT_EQ(text("ParticleRed.ps"), "null");

    // A handle names its object in the scene given, and nothing without one.
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    // Scene S creates an object and keeps its handle in the class-wide field while it is being
    // built; scene T is empty and serves only to replace S.
    host::Game g({prefs, ads, web}, {{"S", [](host::Game& s) {
                                          host::ObjectDef d;
                                          d.name = "ParticleRed";
                                          game::ParticleRed::ps = s.create(d).ref();
                                      }},
                                     {"T", [](host::Game&) {}}});
    g.loadScene("S");
    g.frame();
    EXPECT_EQ(text("ParticleRed.ps", &g), "ParticleRed");
    // The same handle as in the line above, which shows that the name comes from the scene and is
    // not kept in the handle.
    EXPECT_EQ(text("ParticleRed.ps"), "null");
    // Once its scene is gone the handle finds nothing.
    g.loadScene("T");
    // The change of scene takes effect in this frame. The field itself still holds the old handle,
    // so the null below comes from the failed lookup and not from a cleared field.
    g.frame();
    EXPECT_EQ(text("ParticleRed.ps", &g), "null");
    // Also takes the handle to the vanished object out of the field, so that no later test starts
    // with it.
    atStart.restore();
}

}  // namespace
