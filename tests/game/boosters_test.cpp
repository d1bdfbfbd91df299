// The boosters in the level scene, read straight from its objects: the small
// barrier counted in physics ticks, the changer's rain and its checked list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "arena/Barier.h"
#include "arena/BigBarierButton.h"
#include "arena/ChangeBombsButton.h"
#include "arena/SCalingButton.h"
#include "host/game.h"
#include "host/math.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "profile/SaveInformation.h"
#include "scenes/Game.h"
#include "scenes/LevelScene.h"
#include "tests/game/level_scene_test.h"

namespace {

using game::Barier;
using game::ChangeBombsButton;

// Counts the physics ticks of the shown scene.
struct TickCounter : host::Script {
    int ticks = 0;
    void onPhysics() override { ++ticks; }
};

class SmallBarrier : public tutorial::LevelSceneTest {
protected:
    void SetUp() override {
        openLevel();
        counter = &game.findByName("SpawnBombs")->add<TickCounter>();
        barrier = game.findByName("Barier");
        cube = game.findByName("player");
        ASSERT_TRUE(barrier && cube);
        cube->setPosition({2, -3, 20});
    }
    float alpha() const { return barrier->renderer()->color().a; }
    // Runs frames until `done` holds, at most `limit`; the frames run.
    template <class F>
    int until(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            game.frame();
            ++n;
        }
        return n;
    }
    void expectOnCube() const {
        const host::Vec3 b = barrier->position(), c = cube->position();
        EXPECT_FLOAT_EQ(b.x, c.x);
        EXPECT_FLOAT_EQ(b.y, c.y);
        EXPECT_FLOAT_EQ(b.z, c.z);
    }

    TickCounter* counter = nullptr;
    host::Object* barrier = nullptr;
    host::Object* cube = nullptr;
};

TEST_F(SmallBarrier, RisesOverSixtyTicksHoldsFiveSecondsFadesOverSixtyAndIsParked) {
    game.frame();
    EXPECT_FLOAT_EQ(barrier->position().y, -20) << "parked while down";
    EXPECT_FLOAT_EQ(alpha(), 0);

    // As a caught barrier bomb raises it.
    Barier::isActiveBarier = true;
    Barier::idleBarier = false;
    const int t0 = counter->ticks;
    const host::Color full{1, 1, 1, 0.6f};
    until([&] { return host::sameColor(barrier->renderer()->color(), full); }, 200);
    EXPECT_EQ(counter->ticks - t0, 60) << "0.01 a tick up to 0.6";
    expectOnCube();

    // Full until the first StopBarier, 5 s of game time after the first full tick.
    const int frames = until([] { return Barier::idleBarier; }, 400);
    EXPECT_NEAR(frames, 300, 2);
    EXPECT_TRUE(host::sameColor(barrier->renderer()->color(), full));

    // Fading: a net −0.01 a tick, still following the cube.
    cube->setPosition({-3, -3, 20});
    const int t1 = counter->ticks;
    until([] { return !Barier::isActiveBarier; }, 200);
    EXPECT_EQ(counter->ticks - t1, 61) << "60 ticks down, and the one that finds it transparent";
    EXPECT_FLOAT_EQ(barrier->position().x, 0);
    EXPECT_FLOAT_EQ(barrier->position().y, -20);
    EXPECT_FLOAT_EQ(barrier->position().z, 0);
    EXPECT_FLOAT_EQ(alpha(), 0);
}

TEST_F(SmallBarrier, FollowsTheCubeWhileFadingAndStopsWhenTheCubeIsGone) {
    Barier::isActiveBarier = true;
    until([&] { return alpha() > 0.3f; }, 100);
    cube->setPosition({-5, -2, 20});
    Barier::idleBarier = true;
    game.frame();
    game.frame();
    expectOnCube();
    const float a = alpha();
    EXPECT_LT(a, 0.3f) << "fading from its current strength";

    cube->destroy();
    game.frame();
    for (int k = 0; k < 30; ++k) game.frame();
    EXPECT_FLOAT_EQ(alpha(), a) << "no cube: the barrier does nothing";
    EXPECT_TRUE(Barier::isActiveBarier);
}

TEST_F(SmallBarrier, ABombCaughtOnItIsCaughtAndARedOneLands) {
    Barier::isActiveBarier = true;
    game.frame();
    cube->setPosition({-4, -3, 20});
    game.frame();
    game.frame();
    const std::int32_t score = game::SpawnBombs::score;
    game.instantiate(game.findTemplate("RedBomb"), {-4, -1, 0});
    for (int k = 0; k < 40; ++k) game.frame();
    EXPECT_EQ(game::SpawnBombs::score, score + 1) << "a red bomb on a barrier counts as landed";
    EXPECT_EQ(game::SaveInformation::xHearts, 3);
}

class Changer : public tutorial::LevelSceneTest {};

TEST_F(Changer, OneUseRainsAboutFiftyGoodBombsInFiveSeconds) {
    prefs.set("xChangers", 1);
    openLevel();
    // Out of the rain: a caught time bomb would slow the clock down.
    game.findByName("player")->setPosition({0, -100, 20});
    game.frame();
    auto good = [&] {
        return game.spawned("MedicalBomb") + game.spawned("MoneyBomb") + game.spawned("BarierBomb") +
               game.spawned("TimeBomb");
    };
    EXPECT_EQ(good(), 0);
    // A real pointer on the button, which lies over the arena's drag area.
    game.input().press(game.viewToScreen({-7.9f, -4.4f}));
    game.frame();
    ASSERT_TRUE(ChangeBombsButton::isChangerActive);
    int frames = 0;
    while (ChangeBombsButton::isChangerActive && frames < 400) {
        game.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 300) << "ends 5 s after the press frame";
    EXPECT_GE(good(), 49);
    EXPECT_LE(good(), 51);
    EXPECT_EQ(game.spawned("RedBomb"), 0);
    EXPECT_EQ(prefs.get("xChangers"), 0);
}

// The changer's list as the scene data may give it: an entry missing.
std::vector<host::SceneDef> levelWithShortChanger() {
    return {{"1lvl", [](host::Game& g) {
                 game::buildLevelScene(g);
                 g.findByName("ChangeBombsButton")->script<ChangeBombsButton>()->bombs[2] = {};
             }}};
}

TEST(ChangerList, AMissingEntryIsNamedOnceAtBuildAndDropsNothing) {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    tutorial::saveProfile(prefs);
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, levelWithShortChanger()};
    testing::internal::CaptureStderr();
    game.loadScene("1lvl");
    game.frame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"1lvl\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"ChangeBombsButton\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"bombs[2]\""), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    ChangeBombsButton::isChangerActive = true;
    for (int k = 0; k < 240; ++k) game.frame();
    EXPECT_EQ(game.spawned("BarierBomb"), 0) << "draws of the missing entry drop nothing";
    EXPECT_GT(game.spawned("MedicalBomb") + game.spawned("MoneyBomb") + game.spawned("TimeBomb"), 10);
    fields.restore();
}

}  // namespace

namespace {

// Each booster button where a player's finger would press it, over the
// arena's drag area: the press reaches the button and spends one unit.
TEST(BoosterButtons, ARealPressOnEachButtonSpendsItsStock) {
    struct Case {
        const char* key;
        host::Vec2 at;
        bool (*active)();
    };
    const Case cases[] = {
        {"xChangers", {-7.9f, -4.4f}, [] { return ChangeBombsButton::isChangerActive; }},
        {"xBigBariers", {-6.5f, -4.4f}, [] { return game::BigBarierButton::isBigBarier; }},
        {"xScalings", {-5.1f, -4.4f}, [] { return game::SCalingButton::isScaling; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        game::FieldSnapshot fields;
        host::MemoryPrefs prefs;
        tutorial::saveProfile(prefs);
        prefs.set("Level", 1);
        prefs.set(c.key, 2);
        host::ScriptedAds ads;
        host::RecordingWeb web;
        host::Game game{{prefs, ads, web}, game::makeGame().scenes};
        // The scene data is complete: nothing is named missing when it is built.
        testing::internal::CaptureStderr();
        game.loadScene("1lvl");
        game.frame();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const host::Vec3 cube = game.findByName("player")->position();
        game.input().press(game.viewToScreen(c.at));
        game.frame();
        game.input().release(game.viewToScreen(c.at));
        game.frame();
        EXPECT_EQ(prefs.get(c.key), 1);
        EXPECT_TRUE(c.active());
        EXPECT_FLOAT_EQ(game.findByName("player")->position().x, cube.x) << "the drag area got nothing";
        fields.restore();
    }
}

}  // namespace
