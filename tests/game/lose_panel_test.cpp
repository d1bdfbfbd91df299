// The lose panel takes the presses that miss its buttons: a pause panel left
// shown under it (paused just before the loss) cannot be resumed through it.
#include <gtest/gtest.h>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

TEST(LosePanel, APressOnItDoesNotReachThePausePanelBelow) {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    prefs.set("HighScore", 0);
    prefs.set("Attemps", 3);
    prefs.set("xHearts", 1);
    prefs.set("Level", 1);
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.loadScene("1lvl");
    game.frame();

    host::Object* resume = game.findByName("ResumeButton");
    const host::Vec3 at = resume->position();
    const host::Vec2 screen = game.viewToScreen({at.x, at.y});

    // Paused, then lost: the lose menu hides the pause button, whose panel stays shown.
    game.input().press(game.viewToScreen({7.8f, 4.4f}));
    game.frame();
    game.input().release(game.viewToScreen({7.8f, 4.4f}));
    game.frame();
    ASSERT_TRUE(game::PauseButton::pause);
    game::RedBomb::lose = true;
    game.frame();
    game.frame();
    ASSERT_TRUE(resume->shown());
    ASSERT_TRUE(game.findByName("loseTable")->shown());

    game.input().press(screen);
    game.frame();
    game.input().release(screen);
    game.frame();
    EXPECT_TRUE(game::PauseButton::pause) << "the press went through the lose panel";
    EXPECT_EQ(game.sceneName(), "1lvl");

    // The same press with the lose panel away does resume.
    game::RedBomb::lose = false;
    game.frame();
    ASSERT_FALSE(game.findByName("loseTable")->shown());
    game.input().press(screen);
    game.frame();
    game.input().release(screen);
    game.frame();
    EXPECT_FALSE(game::PauseButton::pause);
    fields.restore();
}

}  // namespace
