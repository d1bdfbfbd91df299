// Slow time in the level scene: the time panel's fill, read straight from the
// scene's objects frame by frame, against the drain of 1/300 per step.
#include <gtest/gtest.h>

#include <cstdint>

#include "arena/CameraShaking.h"
#include "arena/EffectHolder.h"
#include "arena/TimeBomb.h"
#include "arena/TimePanelAnimation.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "profile/Fields.h"
#include "scenes/Build.h"
#include "scenes/Scenes.h"
#include "tests/game/level_scene_test.h"

namespace {

using game::TimeBomb;
using game::TimePanelAnimation;

constexpr float kStep = 1.0f / 300.0f;

// One drain step as the panel takes it: single precision, never below 0.
float drained(float fill) {
    const float f = fill - kStep;
    return f < 0 ? 0 : f;
}

class LevelSceneSlowTime : public tutorial::LevelSceneTest {
protected:
    void SetUp() override {
        TimeBomb::isActive = false;
        TimePanelAnimation::i = 0;
        game::RedBomb::lose = false;
        game::PauseButton::pause = false;
    }

    void load() {
        openLevel();
        host::Object* panel = game.findByName("timePanel");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->fill(), nullptr);
        timePanel = panel;
    }
    float fill() const { return timePanel->fill()->fill(); }

    // Drops a time bomb just above the cube and runs frames until the catch;
    // false if no catch came.
    bool catchTimeBomb() {
        const std::int64_t before = emitted();
        game.instantiate(game.findTemplate("TimeBomb"), {0, -2, 0});
        for (int k = 0; k < 60; ++k) {
            game.frame();
            if (emitted() > before) return true;
        }
        return false;
    }
    std::int64_t emitted() const { return game.findByName("ParticleTimeBomb")->particles()->emitted(); }

    host::Object* timePanel = nullptr;
};

// One catch: full at the catch frame's tick, then one step per frame for the
// 300 frames of slow time, ending near 0; the end hides the panel and refills it.
TEST_F(LevelSceneSlowTime, OneCatchDrainsOneStepPerFrame) {
    load();
    ASSERT_TRUE(catchTimeBomb());
    ASSERT_TRUE(TimeBomb::isActive);
    float expected = drained(1);  // the drain's first step runs when it starts
    EXPECT_FLOAT_EQ(fill(), expected);
    EXPECT_TRUE(timePanel->shown());
    for (int k = 1; k < 300; ++k) {
        game.frame();
        expected = drained(expected);
        ASSERT_FLOAT_EQ(fill(), expected) << "frame " << k;
        ASSERT_TRUE(timePanel->shown());
    }
    EXPECT_NEAR(fill(), 0, 1e-5);
    EXPECT_GE(fill(), 0);
    game.frame();
    EXPECT_FALSE(TimeBomb::isActive);
    EXPECT_FALSE(timePanel->shown());
    EXPECT_EQ(fill(), 1);
    // The drain is over: the fill stays put.
    for (int k = 0; k < 30; ++k) game.frame();
    EXPECT_EQ(fill(), 1);
}

// A second catch refills the panel and starts a second drain beside the first:
// two steps a frame, held at 0 once empty, until the first catch's end 300
// frames after it.
TEST_F(LevelSceneSlowTime, SecondCatchRefillsAndDrainsTwiceAsFast) {
    load();
    ASSERT_TRUE(catchTimeBomb());
    const std::uint64_t firstCatch = game.frameCount();
    float expected = drained(1);
    for (int k = 0; k < 60; ++k) {
        game.frame();
        expected = drained(expected);
    }
    ASSERT_FLOAT_EQ(fill(), expected);
    ASSERT_TRUE(catchTimeBomb());
    ASSERT_LT(game.frameCount() - firstCatch, 150u);
    // Refilled, then both drains took their step in the catch frame.
    expected = drained(drained(1));
    EXPECT_FLOAT_EQ(fill(), expected);
    bool reachedZero = false;
    for (int k = 0; k < 400; ++k) {
        game.frame();
        if (!TimeBomb::isActive) break;
        expected = drained(drained(expected));
        ASSERT_FLOAT_EQ(fill(), expected);
        ASSERT_GE(fill(), 0);
        reachedZero = reachedZero || fill() == 0;
    }
    ASSERT_FALSE(TimeBomb::isActive);
    EXPECT_EQ(game.frameCount() - firstCatch, 300u);
    EXPECT_TRUE(reachedZero);
    EXPECT_EQ(fill(), 1);
    EXPECT_FALSE(timePanel->shown());
}

// A flag left set by an earlier level scene, whose calls that would end slow
// time went with it, whatever countdown state came along (0 is set by hand: a
// catch never leaves it past its own frame): the new scene's panel restarts
// the countdown, drains one step a frame (at full speed a frame is longer than
// the 0.01 s wait) and its own Stop ends slow time 3 s (180 frames) later,
// with no time bomb in the scene to do it.
TEST_F(LevelSceneSlowTime, CarriedOverFlagRunsOutInTheNextScene) {
    for (const std::int32_t countdown : {1, 0}) {
        SCOPED_TRACE(countdown);
        TimeBomb::isActive = true;
        TimePanelAnimation::i = countdown;
        load();
        EXPECT_EQ(TimePanelAnimation::i, 1);
        EXPECT_TRUE(timePanel->shown());
        float expected = drained(1);
        EXPECT_FLOAT_EQ(fill(), expected);
        for (int k = 1; k < 180; ++k) {
            game.frame();
            expected = drained(expected);
            ASSERT_TRUE(TimeBomb::isActive) << "frame " << k;
            ASSERT_FLOAT_EQ(fill(), expected) << "frame " << k;
        }
        game.frame();
        EXPECT_FALSE(TimeBomb::isActive);
        EXPECT_FALSE(timePanel->shown());
        EXPECT_EQ(fill(), 1);
        EXPECT_EQ(game.live("TimeBomb"), 0);
        game.frame();
        EXPECT_EQ(game.timeScale(), 1);
    }
}

// A tiny scene with a time bomb template, a floor, a body tagged "Barier", the
// catch burst's holder and a panel, but neither the panel's script nor the
// level director: what the time bomb does by itself.
class TimeBombAlone : public ::testing::Test {
protected:
    void SetUp() override {
        TimeBomb::isActive = false;
        TimePanelAnimation::i = 0;
        game.loadScene("tiny");
        game.frame();
        panel = game.findByName("timePanel");
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { fields.restore(); }

    static void build(host::Game& g) {
        using namespace game::build;
        host::ObjectDef floor = shape("floor", {0, -4.25f, 10}, {40, 1.5f}, kWhite);
        floor.tag = "Ground";
        floor.body = host::BodyDef{host::BodyType::Static, host::ColliderShape::Box, {40, 1.5f}};
        g.create(floor);
        host::ObjectDef barrier = shape("barrier", {-4, -3.25f, 10}, {2, 0.5f}, kBlue);
        barrier.tag = "Barier";
        barrier.body = host::BodyDef{host::BodyType::Kinematic, host::ColliderShape::Box, {2, 0.5f}};
        g.create(barrier);
        g.create(effect("ParticleTimeBomb", {0, 3.8f, 5}, kPurple)).add<game::ParticleTimeBomb>();
        host::ObjectDef bar;
        bar.name = "timePanel";
        bar.space = host::Space::Screen;
        bar.fill = host::FillDef{{6, 0.3f}, kPurple, 1};
        const host::Ref timePanel = g.create(bar).ref();
        g.addTemplate({"TimeBomb", [timePanel](host::Game& game, host::Vec3 pos) -> host::Object& {
                           host::ObjectDef d = shape("", pos, {0.6f, 0.6f}, kPurple, host::ShapeKind::Circle);
                           d.tag = "TimeBomb";
                           d.body = host::BodyDef{host::BodyType::Dynamic, host::ColliderShape::Circle, {0.6f, 0.6f}};
                           host::Object& o = game.create(d);
                           o.add<TimeBomb>().timePanel = timePanel;
                           return o;
                       }});
    }

    host::Object& spawn(float x, float y) { return game.instantiate(game.findTemplate("TimeBomb"), {x, y, 0}); }
    std::int64_t emitted() const { return game.findByName("ParticleTimeBomb")->particles()->emitted(); }

    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, {{"tiny", build}}};
    host::Object* panel = nullptr;
};

// A new time bomb hides the panel at its start, whatever the flag; a shown
// time bomb's frame tick hides it while slow time is off, but not while it is
// on; one that reaches the floor hides it in any case, and stays.
TEST_F(TimeBombAlone, HidesThePanel) {
    TimeBomb::isActive = true;
    ASSERT_TRUE(panel->shown());
    spawn(3, 2);
    EXPECT_TRUE(panel->shown());  // its start comes with the next frame
    game.frame();
    EXPECT_FALSE(panel->shown());
    panel->setShown(true);
    for (int k = 0; k < 5; ++k) game.frame();
    EXPECT_TRUE(panel->shown());
    TimeBomb::isActive = false;
    game.frame();
    EXPECT_FALSE(panel->shown());
    TimeBomb::isActive = true;
    panel->setShown(true);
    for (int k = 0; k < 60; ++k) game.frame();
    EXPECT_FALSE(panel->shown());
    EXPECT_TRUE(TimeBomb::isActive);
    EXPECT_EQ(game.live("TimeBomb"), 1);
}

// Caught by the barrier: slow time at 0.6, and 300 frames (3 s of game time)
// later the bomb's own Stop restores full speed, clears the flag and removes it.
TEST_F(TimeBombAlone, BarrierCatchRunsSlowTimeForThreeSeconds) {
    host::Object& bomb = spawn(-4, -2.5f);
    const host::Ref ref = bomb.ref();
    int frames = 0;
    while (!TimeBomb::isActive && frames < 60) {
        game.frame();
        ++frames;
    }
    ASSERT_TRUE(TimeBomb::isActive);
    EXPECT_EQ(game.timeScale(), 0.6f);
    EXPECT_FALSE(bomb.shownSelf());
    EXPECT_EQ(emitted(), 80);
    EXPECT_TRUE(game::CameraShaking::shouldShake);
    for (int k = 1; k < 300; ++k) game.frame();
    EXPECT_TRUE(TimeBomb::isActive);
    EXPECT_EQ(game.timeScale(), 0.6f);
    ASSERT_NE(game.find(ref), nullptr);
    game.frame();
    EXPECT_FALSE(TimeBomb::isActive);
    EXPECT_EQ(game.timeScale(), 1);
    EXPECT_EQ(game.find(ref), nullptr);
    EXPECT_EQ(game.live("TimeBomb"), 0);
}

}  // namespace
