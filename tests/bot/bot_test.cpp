// The bot's decisions, its invariants, and whole runs played headless.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bot/BossFight.h"
#include "bot/Invariants.h"
#include "bot/LevelPlay.h"
#include "bot/Look.h"
#include "bot/Run.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Game.h"

namespace {

using Bomb = bot::LevelStrategy::Bomb;
// The cube's height in the level cases. A bomb's height is read against it: at -2.2, falling 0.1 a
// step, it is 0.8 above the cube and level with it after 8 steps.
constexpr float kCubeY = -3;

TEST(BotLevel, KeepsClearOfRedBombsAndGoesUnderGoodOnes) {
    struct Case {
        const char* what;
        std::vector<Bomb> bombs;
        float cubeX;
        // Both ends count as a pass. A lo of -99 leaves the left side open; the bounds given to
        // bestX have a test of their own below.
        float lo, hi;  // where the chosen x must lie
    };
    // A bomb is its position, its movement and whether it is red. In the last case the red bombs
    // at -1 and 1.4 leave their middle at 0.2, and the answer may lie 0.3 to either side of it.
    const Case cases[] = {
        {"nothing falls: the cube stays", {}, 2, 1.99f, 2.01f},
        {"a red bomb about to land on the cube: away from it", {{{2, -2.2f}, {0, -0.1f}, true}}, 2, -99, 0.95f},
        {"the red bomb is far off: stay", {{{-5, -2.2f}, {0, -0.1f}, true}}, 2, 1.99f, 2.01f},
        {"a medical bomb nearby: under it", {{{3, 0}, {0, -0.05f}, false}}, 2, 2.5f, 3.5f},
        {"a good bomb under a red one: the red one wins",
         {{{3, 0}, {0, -0.05f}, false}, {{3, 0.3f}, {0, -0.05f}, true}},
         3,
         -99,
         2.05f},
        {"between two red bombs: the gap", {{{-1, -2.4f}, {0, -0.1f}, true}, {{1.4f, -2.4f}, {0, -0.1f}, true}}, 0.2f,
         -0.1f, 0.5f},
    };
    for (const Case& c : cases) {
        const float x = bot::LevelStrategy::bestX(c.bombs, c.cubeX, kCubeY, -7, 7);
        EXPECT_GE(x, c.lo) << c.what;
        EXPECT_LE(x, c.hi) << c.what;
    }
}

TEST(BotLevel, StaysInsideTheBoundsItIsGiven) {
    // Red bombs everywhere but at the left bound's side: it goes no further than the bound.
    std::vector<Bomb> bombs;
    // This puts 21 bombs from -3 to 7, half a unit apart. Steps of 0.5 are exact in a float, so
    // the one at 7 is not lost to rounding. The right bound, 6, lies under them, which leaves free
    // room only to the left of -3.
    for (float x = -3; x <= 7; x += 0.5f) bombs.push_back({{x, -2.3f}, {0, -0.1f}, true});
    // The cube starts at 5, under the bombs, so the answer has to be at the far end of the row: at
    // least 0.9 past the last bomb, yet not beyond -4.5.
    const float x = bot::LevelStrategy::bestX(bombs, 5, kCubeY, -4.5f, 6);
    EXPECT_GE(x, -4.5f);
    EXPECT_LE(x, -3.9f);
    // Bounds that cross (walls closed in past each other) leave the cube where it is.
    EXPECT_EQ(bot::LevelStrategy::bestX(bombs, 1, kCubeY, 2, 1), 1);
}

TEST(BotBoss, TapsTheCursorNearestTheCentre) {
    struct Case {
        float x, step;
        bool tap;
    };
    // What matters is where x + step leads. From -0.6 the next frame is at -0.47, nearer the
    // centre, so waiting pays; from 0.3 it is at 0.8, so the tap must come now.
    const Case cases[] = {
        {0.1f, 0.13f, true},    // inside the best zone
        {-0.19f, -0.13f, true},
        {-0.6f, 0.13f, false},  // coming nearer: wait
        {0.3f, 0.5f, true},     // it will be further off next frame
        {1.6f, 0.13f, false},   // leaving, but outside the second zone
        {-4, -0.13f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bot::BossStrategy::tapCursor(c.x, c.step), c.tap) << "x " << c.x << " step " << c.step;
}

// Two boxes are apart as soon as one axis separates them, hence the larger of the x and y
// distances. The halves add up to 1.75 and 0.3 is the margin asked for; by frame 20 the boss has
// moved from -2 to 0.6.
TEST(BotBoss, SafestPointIsAwayFromTheChargeAndOffTheBeams) {
    using Threat = bot::BossStrategy::Threat;
    // The boss charging from the left at the cube.
    const host::Vec2 p = bot::BossStrategy::safest({Threat{{-2, 0}, {0.13f, 0}, {1.25f, 1.25f}}}, {0, 0});
    // Clear of the boss (half 1.25, the cube's 0.5) wherever it will be in the next 20 frames.
    for (int k = 0; k <= 20; ++k)
        EXPECT_GT(std::max(std::fabs(p.x - (-2 + 0.13f * static_cast<float>(k))), std::fabs(p.y)), 1.75f + 0.3f) << k;
    // A beam down the cube's column.
    const host::Vec2 q = bot::BossStrategy::safest({Threat{{0, 0}, {}, {0.15f, 5}}}, {0, 0});
    // Only x is checked, since the beam reaches 5 units up and down. Touching would end at 0.15 +
    // 0.5 = 0.65, so 1.4 asks for a clear margin.
    EXPECT_GT(std::fabs(q.x), 1.4f);
}

TEST(BotLook, ReadsTheNumberAPersonReads) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> n;
    };
    // Of two numbers the last counts, so "2/3" reads as 3, and a K multiplies by a thousand.
    // Digits too many for 64 bits give the cap 2^40, while 2147483647 comes through unchanged. A
    // minus without digits is no number.
    const Case cases[] = {{"$ 1200", 1200},       {"x3", 3},         {"$50K", 50000}, {"Attemps: 2/3", 3},
                          {"Score: -6", -6},      {"-_-", std::nullopt}, {"", std::nullopt},
                          {"$ 99999999999999999999", std::int64_t{1} << 40}, {"$ 2147483647", 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(bot::numberIn(c.text), c.n) << c.text;
}

TEST(BotInvariants, KeyRanges) {
    struct Case {
        const char* key;
        std::int64_t value;
        bool ok;
    };
    // A key the game does not know is a problem whatever its value, so the misspelt "Monney" fails
    // even at 0. PinkBlock shows that a range can have a hole: 2 is accepted and 1 is not.
    const Case cases[] = {
        {"xHearts", 1, true},   {"xHearts", 3, true},     {"xHearts", 0, false},  {"xHearts", 4, false},
        {"Attemps", 0, true},   {"Attemps", 3, true},     {"Attemps", -1, false}, {"Sound", 1, true},
        {"Sound", 2, false},    {"Money", 0, true},       {"Money", -1, false},   {"Level", 5, true},
        {"Level", 6, false},    {"Deathes", 4, true},     {"Deathes", 5, false},  {"PinkBlock", 2, true},
        {"PinkBlock", 1, false}, {"xChangers", -1, false}, {"HighScore", std::numeric_limits<std::int32_t>::max(), true},
        {"Monney", 0, false},
        // The player's switches: the game writes 0 or 1 only.
        {"Music", 0, true},     {"Music", 1, true},       {"Music", -3, false},   {"Vibration", 1, true},
        {"Vibration", 2, false}, {"ReduceMotion", 0, true}, {"ReduceMotion", 1, true}, {"ReduceMotion", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!bot::keyProblem(c.key, c.value), c.ok) << c.key << " = " << c.value;
}

// A game on the real scenes with the class-wide fields put back afterwards.
class BotGame : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT has left the test body, so changed static
    // fields such as SaveInformation::money do not leak into the next test.
    void TearDown() override { fields.restore(); }
    // Members are built in the order they are declared: the snapshot stands first so that it
    // exists before the game does.
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    // Declared after the stores it is given, so they are built before it and outlive it. The tests
    // change prefs directly and expect the checks on game to see it.
    host::Game game{{prefs, ads, web}, game::makeGame().scenes};
};

TEST_F(BotGame, InvariantsNameTheBrokenKeyAndTheFrame) {
    // One checker serves the whole test because it remembers earlier checks; the money and skin
    // rules depend on that.
    bot::Invariants inv;
    game.loadScene("MainMenu");
    game.frame();
    EXPECT_FALSE(inv.check(game));

    prefs.set("xHearts", 0);
    auto b = inv.check(game);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->key, "xHearts");
    EXPECT_EQ(b->frame, game.frameCount());
    // Each fault is undone before the next is planted, otherwise the next check could report the
    // old one.
    prefs.set("xHearts", 2);

    // Money that falls outside the shop has wrapped (or been lost).
    prefs.set("Money", 500);
    // This passing check is what makes 500 the known amount. The 20 that follows is in range by
    // itself and is reported only because it is a drop outside the shop.
    EXPECT_FALSE(inv.check(game));
    prefs.set("Money", 20);
    b = inv.check(game);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->key, "Money");
    prefs.set("Money", 500);
    EXPECT_FALSE(inv.check(game));

    game::SaveInformation::money = -1;
    b = inv.check(game);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->key, "SaveInformation.money");
    game::SaveInformation::money = 0;

    game.setTimeScale(0.5f);
    b = inv.check(game);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->key, "time scale");
    // The scales that pass are tried one by one; 0.5 above lies between two of them and is still
    // refused, so the rule is not a plain range from 0 to 1.
    for (float s : {0.0f, 0.6f, 1.0f}) {
        game.setTimeScale(s);
        EXPECT_FALSE(inv.check(game)) << s;
    }
}

TEST_F(BotGame, OnceTheSkinShopShowedExactlyOneSkinIsChosen) {
    bot::Invariants inv;
    prefs.set("YellowBlock", 0);
    game.loadScene("MainMenu");
    game.frame();
    EXPECT_FALSE(inv.check(game)) << "before the skin shop, no skin need be chosen";
    game.loadScene("CustomShop");
    game.frame();
    // The flags are set after the shop's frame, so the check sees these values whatever the scene
    // wrote. Each 2 is in range alone; two skins at 2 together break the rule.
    prefs.set("YellowBlock", 2);
    prefs.set("PinkBlock", 2);
    auto b = inv.check(game);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->key, "skin flags");
    prefs.set("PinkBlock", 0);
    EXPECT_FALSE(inv.check(game));
    // Still checked after leaving it.
    game.loadScene("MainMenu");
    game.frame();
    // No skin is chosen now, as at the first check, which passed. The difference is the visit to
    // the shop, which the checker has kept.
    prefs.set("YellowBlock", 0);
    EXPECT_TRUE(inv.check(game));
}

TEST(BotRun, PlaysFromAnEmptyStoreToTheBossWithEveryInvariantHeld) {
    game::FieldSnapshot fields;
    for (std::uint64_t seed : {1u, 2u}) {
        // The run before leaves its values in the static fields; without this the second seed
        // would not start from the same state as the first.
        fields.restore();
        host::MemoryPrefs prefs;
        const bot::Outcome o = bot::playRun(game::makeGame(), prefs, seed);
        EXPECT_FALSE(o.broken) << bot::describe(1, seed, o);
        EXPECT_FALSE(o.stuck) << bot::describe(1, seed, o);
        EXPECT_TRUE(o.road.bossReached) << bot::describe(1, seed, o);
        EXPECT_EQ(o.road.highestLevel, 5);
        EXPECT_EQ(prefs.get("Level"), 5);
        EXPECT_GT(o.money, 0);
    }
    fields.restore();
}

TEST(BotRun, SameSeedSameRun) {
    game::FieldSnapshot fields;
    host::MemoryPrefs a, b;
    const bot::Outcome x = bot::playRun(game::makeGame(), a, 7);
    // Needed for the comparison: the store and the seed are the same for both runs, but static
    // fields left by the first would still carry over.
    fields.restore();
    const bot::Outcome y = bot::playRun(game::makeGame(), b, 7);
    EXPECT_EQ(bot::describe(1, 7, x), bot::describe(1, 7, y));
    EXPECT_EQ(a.all(), b.all());
    fields.restore();
}

TEST(BotRun, ABrokenInvariantStopsTheRunWithItsFrameAndKey) {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    // A fault planted in the middle of play: a stock below 0.
    const bot::FrameRunner faulty = [&](host::Game& g) {
        g.frame();
        // Planted once frame 900 has been played, so the check after that same frame finds it, and
        // both the broken frame and the run's length are 900.
        if (g.frameCount() == 900) g.prefs().set("xScalings", -1);
        return true;
    };
    // The frame limit is spelled out only because the runner comes after it in the parameter list.
    const bot::Outcome o = bot::playRun(game::makeGame(), prefs, 3, bot::kMaxFrames, faulty);
    ASSERT_TRUE(o.broken);
    EXPECT_EQ(o.broken->key, "xScalings");
    EXPECT_EQ(o.broken->frame, 900u);
    EXPECT_EQ(o.frames, 900u);
    const std::string line = bot::describe(4, 3, o);
    EXPECT_NE(line.find("BROKEN at frame 900 (seed 3): xScalings"), std::string::npos) << line;
    fields.restore();
}

TEST(BotRun, AStuckRunEndsAtTheFrameLimit) {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    // 300 frames are too few to finish, so the run must end as stuck, at exactly the limit, and
    // not as broken.
    const bot::Outcome o = bot::playRun(game::makeGame(), prefs, 1, 300);
    EXPECT_TRUE(o.stuck);
    EXPECT_FALSE(o.broken);
    EXPECT_EQ(o.frames, 300u);
    EXPECT_NE(bot::describe(1, 1, o).find("STUCK in \""), std::string::npos);
    fields.restore();
}

TEST(BotOptions, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // null: accepted
    };
    // "0" is a number but too small, while "-3" is refused as no whole number at all, hence two
    // messages. Control bytes in an unknown option come back as visible \x text, so that printing
    // the error cannot steer the terminal.
    const Case cases[] = {
        {{}, nullptr},
        {{"--runs", "10", "--seed", "5", "--store", "p.db"}, nullptr},
        {{"--runs", "0"}, "--runs needs at least 1"},
        {{"--runs", "-3"}, "--runs needs a whole number"},
        {{"--seed"}, "--seed needs a whole number"},
        {{"--store"}, "--store needs a FILE"},
        {{"--fast"}, "unknown option --fast"},
        {{"--\x1b]0;X\x07"}, "unknown option --\\x1b]0;X\\x07"},
    };
    for (const Case& c : cases) {
        const auto r = bot::parseOptions(c.args);
        if (!c.error) {
            EXPECT_TRUE(std::holds_alternative<bot::Options>(r));
        } else {
            // An ASSERT, because std::get on the next line throws when the result holds Options
            // instead.
            ASSERT_TRUE(std::holds_alternative<std::string>(r));
            EXPECT_EQ(std::get<std::string>(r), c.error);
        }
    }
    const auto o = std::get<bot::Options>(bot::parseOptions({"--runs", "10", "--seed", "5", "--store", "p.db"}));
    EXPECT_EQ(o.runs, 10u);
    EXPECT_EQ(o.seed, 5u);
    EXPECT_EQ(o.store, "p.db");
}

}  // namespace
