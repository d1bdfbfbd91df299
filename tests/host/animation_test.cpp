// Animator clips: which channels they write, on what time, and how a change
// of parameter starts, stops and restarts them.
#include "host/animation.h"

#include <gtest/gtest.h>

#include "tests/host/probe.h"

namespace {

using host::Clip;
using host::Game;
using host::Key;
using host::Vec3;
using probe::Log;
using probe::Probe;
using probe::probeOn;
using probe::Rig;
using probe::scene;

// "move" 0 slides the object 2 units right over 1 s and holds; "fade" 1 fades
// its alpha to 0 over 0.5 s. Rest: local (1, 0), alpha 0.8, scale 1.
host::ObjectDef mover() {
    // Both clips start from a value, not from a default: "move" must be set to 0 and "fade" to 1
    // before anything plays.
    host::ObjectDef d;
    d.position = {1, 0, 0};
    d.shape = host::ShapeDef{host::ShapeKind::Rect, {1, 1}, {1, 1, 1, 0.8f}};
    // The last three lists are the offset, scale and alpha keys. Offsets add to the rest position,
    // so the end key 2 puts x at 1 + 2 = 3.
    d.clips.push_back(Clip{"move", 0, {{0, {0, 0, 0}}, {1, {2, 0, 0}}}, {}, {}});
    d.clips.push_back(Clip{"fade", 1, {}, {}, {{0, 0.8f}, {0.5f, 0}}});
    return d;
}

struct Animated : ::testing::Test {
    Log log;
    Rig rig{log, {scene("S", [this](Game& g) { probeOn(g, log, "M", mover()); })}};
    host::Object& m() { return *rig.game.findByName("M"); }
    host::Animator& anim() { return *m().animator(); }
    // A load takes effect in the next frame, so without this frame m() would dereference null.
    void SetUp() override { rig.game.loadScene("S"), rig.frames(1); }
};

TEST(ClipSample, LinearBetweenKeysHeldAfterAndOnlyKeyedChannels) {
    // Times 1 and 4 lie halfway between two keys, 2.5 between two equal ones, and 9 lies past the
    // end, where the last key holds.
    const Clip c{"p", 0, {{0, {0, 0, 0}}, {2, {0, 1, 0}}, {3, {0, 1, 0}}, {5, {0, 0, 0}}}, {}, {}};
    EXPECT_FLOAT_EQ(c.length(), 5);
    EXPECT_FLOAT_EQ(host::sample(c, 1).offset->y, 0.5f);
    EXPECT_FLOAT_EQ(host::sample(c, 2.5f).offset->y, 1);
    EXPECT_FLOAT_EQ(host::sample(c, 4).offset->y, 0.5f);
    EXPECT_FLOAT_EQ(host::sample(c, 9).offset->y, 0);
    EXPECT_FALSE(host::sample(c, 1).scale);
    EXPECT_FALSE(host::sample(c, 1).alpha);
}

TEST_F(Animated, AStartedClipShowsItsFirstKeyThatFrameThenAdvancesByGameTime) {
    // An absent parameter reads 0, yet setting it to 0 still starts the clip. The first frame
    // shows key 0; the next 30 are 0.5 s, half of the slide, so x is 1 + 1.
    anim().setInteger("move", 0);
    EXPECT_FLOAT_EQ(m().position().x, 1) << "nothing moves before the frame's animator step";
    rig.frames(1);
    EXPECT_FLOAT_EQ(m().position().x, 1);
    rig.frames(30);
    EXPECT_NEAR(m().position().x, 2, 1e-4);
    rig.game.setTimeScale(0);
    rig.frames(100);
    EXPECT_NEAR(m().position().x, 2, 1e-4) << "a clip stands still at time scale 0";
    rig.game.setTimeScale(0.5f);
    rig.frames(60);
    EXPECT_NEAR(m().position().x, 3, 1e-4) << "half speed: 30 more frames of game time";
    rig.game.setTimeScale(1);
    rig.frames(60);
    EXPECT_NEAR(m().position().x, 3, 1e-4) << "held on its last key";
    EXPECT_FLOAT_EQ(m().renderer()->color().a, 0.8f) << "a position clip leaves the colour alone";
}

TEST_F(Animated, AnotherValueStopsTheClipAndRestoresOnlyItsChannels) {
    anim().setInteger("move", 0);
    anim().setInteger("fade", 1);
    // One frame for the first key and 15 of fading. The frame after the change makes 16 of the
    // fade's 30.
    rig.frames(16);
    m().setLocalScale({3, 3, 1});  // a channel neither clip keys
    anim().setInteger("move", 1);
    rig.frames(1);
    EXPECT_FLOAT_EQ(m().position().x, 1);
    EXPECT_FLOAT_EQ(m().localScale().x, 3);
    EXPECT_NEAR(m().renderer()->color().a, 0.8f * (1 - 16.0f / 30), 1e-4) << "the fade plays on";
    rig.frames(30);
    EXPECT_FLOAT_EQ(m().renderer()->color().a, 0);
    anim().setInteger("fade", 0);
    rig.frames(1);
    EXPECT_FLOAT_EQ(m().renderer()->color().a, 0.8f);
}

TEST_F(Animated, SetAwayAndBackWithinAFrameRestartsButTheSameValueDoesNot) {
    anim().setInteger("move", 0);
    // The first key's frame plus 60 frames bring the clip exactly to its end at x = 3.
    rig.frames(61);
    anim().setInteger("move", 0);
    rig.frames(1);
    EXPECT_NEAR(m().position().x, 3, 1e-4) << "setting the value it has is no restart";
    anim().setInteger("move", 1);
    anim().setInteger("move", 0);
    rig.frames(1);
    EXPECT_FLOAT_EQ(m().position().x, 1) << "away and back restarts from the first key";
    rig.frames(30);
    EXPECT_NEAR(m().position().x, 2, 1e-4);
}

TEST_F(Animated, AHiddenObjectsClipStandsStill) {
    anim().setInteger("move", 0);
    // 15 frames of play before hiding and 15 after make 0.5 s, so x is 2. Had the 30 hidden frames
    // counted, the clip would have ended at 3.
    rig.frames(16);
    m().setShown(false);
    rig.frames(30);
    m().setShown(true);
    rig.frames(15);
    EXPECT_NEAR(m().position().x, 2, 1e-4);
}

TEST_F(Animated, AValueWithNoClipPlaysNothingAndAnAbsentParameterReadsZero) {
    EXPECT_EQ(anim().getInteger("move"), 0);
    // No clip is bound to 7, so the object rests, but the parameter keeps the value.
    anim().setInteger("move", 7);
    rig.frames(60);
    EXPECT_FLOAT_EQ(m().position().x, 1);
    EXPECT_EQ(anim().getInteger("move"), 7);
}

}  // namespace
