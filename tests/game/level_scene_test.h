#pragma once
// The level scene as the game builds it, opened in the tutorial, which drops
// no bombs of its own, so that the bombs a test places are all that fall.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace tutorial {

// A saved profile with the tutorial as its level and three attempts, so that
// the loader leaves the level alone.
inline void saveProfile(host::Prefs& prefs, std::int32_t hearts = 3) {
    prefs.set("HighScore", 0);
    prefs.set("Attemps", 3);
    prefs.set("Level", 0);
    prefs.set("xHearts", hearts);
}

// The game's scenes with in-memory services and that profile saved; the
// class-wide fields are put back as the test found them.
class LevelSceneTest : public ::testing::Test {
protected:
    LevelSceneTest() { saveProfile(prefs); }
    void TearDown() override { fields.restore(); }

    // Loads the level scene; its start runs in the frame run here.
    void openLevel() {
        game.loadScene("1lvl");
        game.frame();
    }

    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, game::makeGame().scenes};
};

}  // namespace tutorial
