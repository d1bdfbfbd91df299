// Every shape of every scene is drawn in the look its scene data gives it:
// the table below is what each object looked like before looks were data,
// so an object that loses its look (or gains one) shows here by name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "scenes/Game.h"

namespace {

using host::Look;

// The check runs in two directions between a hand-written table and the scenes as the game builds
// them. A collector loads every scene in turn, adds copies of its templates and maps each scene
// and object name to the look its renderer reports. The test then looks up each found shape in the
// table, taking a missing row to mean plain, and afterwards asks that each row was found. The
// collector also gathers the names of texts that pop into a set passed by the caller, so it has to
// run before that set is read.
struct Expected {
    const char* scene;
    // Has to equal the object's own name to the letter, because the pair of scene and name is the
    // lookup key. Copies made from a template carry a suffix, as in "RedBomb#1", and list elements
    // an index, as in "hearts[0]".
    const char* object;
    Look look;
};

// Every shape not listed is plain.
constexpr Expected kLooks[] = {
    // Intro
    {"Intro", "StartTapCube", Look::Cube},
    // MainMenu
    {"MainMenu", "player", Look::Cube},
    {"MainMenu", "PlayButtonMainMenu", Look::Button},
    {"MainMenu", "ShopButtonMainMenu", Look::Button},
    {"MainMenu", "CustomButtonMainMenu", Look::Button},
    {"MainMenu", "InformMenuBut", Look::Button},
    {"MainMenu", "SoundButton", Look::Button},
    {"MainMenu", "GoToInst", Look::Button},
    {"MainMenu", "SettingsButton", Look::Button},
    {"MainMenu", "SettingsPanel", Look::Dialog},
    {"MainMenu", "SoundSwitch", Look::Button},
    {"MainMenu", "MusicSwitch", Look::Button},
    {"MainMenu", "VibrationSwitch", Look::Button},
    {"MainMenu", "ReduceMotionSwitch", Look::Button},
    {"MainMenu", "TutorialAgainButton", Look::Button},
    {"MainMenu", "SettingsClose", Look::Button},
    // 1lvl
    {"1lvl", "ChangeBombsButton.square", Look::Button},
    {"1lvl", "pol", Look::Floor},
    {"1lvl", "player", Look::Cube},
    {"1lvl", "Barier", Look::Shield},
    {"1lvl", "hearts[0]", Look::Heart},
    {"1lvl", "hearts[1]", Look::HeartSlot},
    {"1lvl", "hearts[2]", Look::Heart},
    {"1lvl", "hearts[3]", Look::HeartSlot},
    {"1lvl", "hearts[4]", Look::Heart},
    {"1lvl", "hearts[5]", Look::HeartSlot},
    {"1lvl", "hearts[6]", Look::HeartPanel},
    {"1lvl", "partsOfTeach[0]", Look::Panel},
    {"1lvl", "partsOfTeach[1]", Look::Panel},
    {"1lvl", "partsOfTeach[2]", Look::Panel},
    {"1lvl", "partsOfTeach[3]", Look::Panel},
    {"1lvl", "pauseTable", Look::Dialog},
    {"1lvl", "ResumeButton", Look::Button},
    {"1lvl", "ButtonHome", Look::Button},
    {"1lvl", "SettingsButton", Look::Button},
    {"1lvl", "PauseButton", Look::Button},
    {"1lvl", "BigBarierButton.square", Look::Button},
    {"1lvl", "bigBarierBar", Look::Panel},
    {"1lvl", "bigBarierCube", Look::Panel},
    {"1lvl", "SCalingButton.square", Look::Button},
    {"1lvl", "scalingSmall", Look::Panel},
    {"1lvl", "loseTable", Look::Dialog},
    {"1lvl", "ButtonPlay", Look::Button},
    {"1lvl", "ShopButtonMainMenu", Look::Button},
    {"1lvl", "WatchAddButton", Look::Button},
    {"1lvl", "SettingsPanel", Look::Dialog},
    {"1lvl", "SoundSwitch", Look::Button},
    {"1lvl", "MusicSwitch", Look::Button},
    {"1lvl", "VibrationSwitch", Look::Button},
    {"1lvl", "ReduceMotionSwitch", Look::Button},
    {"1lvl", "SettingsClose", Look::Button},
    {"1lvl", "RedBomb#1", Look::Bomb},
    {"1lvl", "MedicalBomb#1", Look::MedicBomb},
    {"1lvl", "MoneyBomb#1", Look::MoneyBomb},
    {"1lvl", "BarierBomb#1", Look::BarrierBomb},
    {"1lvl", "TimeBomb#1", Look::TimeBomb},
    // Shop
    {"Shop", "goodBigBarier", Look::Tile},
    {"Shop", "goodBigBarierCube", Look::Cube},
    {"Shop", "goodChanger", Look::Tile},
    {"Shop", "goodScaling", Look::Tile},
    {"Shop", "goodHearts", Look::Tile},
    {"Shop", "goodHeartsIcon", Look::Heart},
    {"Shop", "BuyButtonShop", Look::Button},
    {"Shop", "ArrowButtonRight", Look::Button},
    {"Shop", "ArrowButtonShop", Look::Button},
    {"Shop", "backBox", Look::Button},
    // CustomShop
    {"CustomShop", "skinYellow", Look::Tile},
    {"CustomShop", "skinGreen", Look::Tile},
    {"CustomShop", "skinOrrange", Look::Tile},
    {"CustomShop", "skinBlue", Look::Tile},
    {"CustomShop", "skinPink", Look::Tile},
    {"CustomShop", "skinDarkBlue", Look::Tile},
    {"CustomShop", "skinPurple", Look::Tile},
    {"CustomShop", "skinDarkGreen", Look::Tile},
    {"CustomShop", "backBox", Look::Button},
    // Information
    {"Information", "backBox", Look::Button},
    // Boss
    {"Boss", "player", Look::Cube},
    {"Boss", "Boss", Look::Boss},
    {"Boss", "pauseTable", Look::Dialog},
    {"Boss", "ResumeButton", Look::Button},
    {"Boss", "ButtonHome", Look::Button},
    {"Boss", "SettingsButton", Look::Button},
    {"Boss", "PauseButton", Look::Button},
    {"Boss", "winTable", Look::Dialog},
    {"Boss", "winPlay", Look::Button},
    {"Boss", "winHome", Look::Button},
    {"Boss", "loseTable", Look::Dialog},
    {"Boss", "losePlay", Look::Button},
    {"Boss", "loseHome", Look::Button},
    {"Boss", "SettingsPanel", Look::Dialog},
    {"Boss", "SoundSwitch", Look::Button},
    {"Boss", "MusicSwitch", Look::Button},
    {"Boss", "VibrationSwitch", Look::Button},
    {"Boss", "ReduceMotionSwitch", Look::Button},
    {"Boss", "SettingsClose", Look::Button},
};

// Each scene after its first frame, with one copy of each of its templates
// (the bombs, the bullets): the objects and what they look like.
std::map<std::pair<std::string, std::string>, Look> looksOfEveryScene(std::set<std::string>& popping) {
    // The services are declared before the game, so they are destroyed after it. The store starts
    // with no keys in it.
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    const host::GameSetup setup = game::makeGame();
    // The game and the loop below take their scenes from the same setup, so a scene added to the
    // game is walked without a change here.
    host::Game game{{prefs, ads, web}, setup.scenes};
    std::map<std::pair<std::string, std::string>, Look> found;
    for (const host::SceneDef& scene : setup.scenes) {
        game.loadScene(scene.name);
        // The scene is read only after a frame has run, so that its objects exist and their start
        // has been through.
        game.frame();
        // Template ids count up from 0, and the loop ends at the first id for which templateAt
        // gives nothing. The copies are made after the frame and read straight away, with no
        // further frame in which they could move, burst or be removed.
        for (int i = 0; game.templateAt(host::TemplateId{i}); ++i) game.instantiate(host::TemplateId{i}, {0, 30, 0});
        for (host::Object* o : game.objects()) {
            // This stands before the renderer check because that check skips the rest of the loop
            // body: a popping text on an object without a renderer would otherwise go unnoticed.
            // The entries read as scene, slash, object, for example "1lvl/scoreText".
            if (const host::TextElement* t = o->text(); t && t->pops()) popping.insert(scene.name + "/" + o->name());
            // An object without a renderer gets no entry, so a listed shape that loses its
            // renderer is reported as gone by the test.
            if (!o->renderer()) continue;
            // emplace never overwrites. For the first object of a name, made is true; for a later
            // one it is false and at points to the look stored earlier, which is what the next
            // check compares with.
            const auto [at, made] = found.emplace(std::pair{scene.name, o->name()}, o->renderer()->look());
            // Objects of one name in one scene look alike.
            EXPECT_TRUE(made || at->second == o->renderer()->look()) << scene.name << "/" << o->name();
        }
    }
    return found;
}

}  // namespace

TEST(SceneLooks, EveryShapeOfEverySceneHasItsLook) {
    std::set<std::string> popping;
    // Fills popping as well, so the last check of the test depends on this call.
    const auto found = looksOfEveryScene(popping);
    std::map<std::pair<std::string, std::string>, Look> expected;
    // Assignment lets a later row replace an earlier one with the same scene and object, so a
    // doubled row is not reported.
    for (const Expected& e : kLooks) expected[{e.scene, e.object}] = e.look;
    for (const auto& [key, look] : found) {
        const auto it = expected.find(key);
        // An unlisted shape that gains a look fails here: with no row for it, a button is compared
        // with Plain. A new shape with a look of its own therefore needs a row in the table.
        const Look want = it == expected.end() ? Look::Plain : it->second;
        // Compared as integers, so a failure shows the two looks as plain numbers next to the
        // scene and object name.
        EXPECT_EQ(static_cast<int>(look), static_cast<int>(want)) << key.first << "/" << key.second;
    }
    // And nothing the table names is gone.
    for (const auto& [key, look] : expected) EXPECT_TRUE(found.count(key)) << key.first << "/" << key.second;
    // The loop above has shown that every table key was found, so a larger count means at least
    // one shape without a row, which passed as plain.
    EXPECT_GT(found.size(), expected.size());  // the plain ones are there too
    // The score is the one text that pops when it changes.
    EXPECT_EQ(popping, (std::set<std::string>{"1lvl/scoreText"}));
}
