// Physics as the scripts see it: the tick rate, gravity, contacts between the
// kinds of bodies, and hidden objects taking no part.
#include "host/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/game.h"
#include "tests/host/probe.h"

namespace {

using host::BodyDef;
using host::BodyType;
using host::Game;
using host::ObjectDef;
using host::Vec2;
using host::Vec3;
using probe::Log;
using probe::Probe;
using probe::probeOn;
using probe::Rig;
using probe::scene;

ObjectDef bodyAt(BodyType type, Vec3 at, Vec2 size, std::string tag = {}) {
    ObjectDef d;
    d.position = at;
    d.tag = std::move(tag);
    d.body = BodyDef{.type = type, .size = size};
    return d;
}

TEST(HostPhysics, TicksFiftyTimesPerSecondOfGameTime) {
    struct Case {
        float scale;
        int frames, ticks;
    };
    for (const Case c : {Case{1, 60, 50}, Case{0.6f, 60, 30}, Case{1, 600, 500}, Case{2, 60, 100}, Case{0, 60, 0}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.frames << " frames");
        Log log;
        Rig rig(log, {scene("S", [&](Game& g) { probeOn(g, log, "A"); })});
        rig.game.loadScene("S");
        rig.game.setTimeScale(c.scale);
        rig.frames(c.frames);
        EXPECT_EQ(rig.count("A:physics"), c.ticks);
        EXPECT_EQ(rig.count("A:frame"), c.frames);
    }
}

// The floor's top is at y = -3.5; the box (1 × 1) starts 5 units above its resting place.
std::vector<host::SceneDef> fallScene(Log& log, bool floorShown = true) {
    return {scene("S", [&log, floorShown](Game& g) {
        ObjectDef floor = bodyAt(BodyType::Static, {0, -4, 0}, {20, 1}, "Ground");
        floor.shown = floorShown;
        probeOn(g, log, "Floor", floor).whenCollide = [](Probe& p, host::Object& other) {
            p.note("tag " + other.tag());
        };
        probeOn(g, log, "Box", bodyAt(BodyType::Dynamic, {0, 2, 0}, {1, 1}, "Bomb")).whenCollide =
            [](Probe& p, host::Object& other) { p.note("tag " + other.tag()); };
    })};
}

TEST(HostPhysics, ADynamicBoxFallsUnderGravityOntoAStaticFloorAndBothHearOfIt) {
    Log log;
    Rig rig(log, fallScene(log));
    rig.game.loadScene("S");
    rig.frames(30);  // 0.5 s of fall: 2 - 9.81 / 2 × 0.25 ≈ 0.77
    const host::Object& box = *rig.game.findByName("Box");
    EXPECT_NEAR(box.position().y, 2 - 9.81f / 2 * 0.25f, 0.1f);
    EXPECT_EQ(rig.count("Box:collide Floor"), 0);

    const int landed = rig.framesUntil([&] { return rig.count("Box:collide Floor") > 0; }, 120);
    // About 1.01 s of fall from the start.
    EXPECT_NEAR(30 + landed, 61, 3);
    EXPECT_EQ(rig.count("Floor:collide Box"), 1);
    EXPECT_EQ(rig.count("Box:tag Ground"), 1);
    EXPECT_EQ(rig.count("Floor:tag Bomb"), 1);

    rig.frames(120);  // resting: no new contact
    EXPECT_EQ(rig.count("Box:collide Floor"), 1);
    EXPECT_EQ(rig.count("Floor:collide Box"), 1);
    EXPECT_NEAR(box.position().y, -3.0f, 0.02f);
    EXPECT_NEAR(box.position().x, 0.0f, 0.001f);
}

TEST(HostPhysics, AStaticBodyMovedUnderASleepingOneCarriesIt) {
    Log log;
    Rig rig(log, fallScene(log));
    rig.game.loadScene("S");
    rig.frames(240);  // landed long ago: asleep on the floor
    host::Object& floor = *rig.game.findByName("Floor");
    host::Object& box = *rig.game.findByName("Box");
    ASSERT_NEAR(box.position().y, -3.0f, 0.02f);
    // The floor rises by 0.01 a frame, as a moving floor does, for 1 unit.
    for (int k = 1; k <= 100; ++k) {
        floor.setLocalPosition({0, -4 + 0.01f * static_cast<float>(k), 0});
        rig.frames(1);
    }
    rig.frames(30);
    EXPECT_NEAR(box.position().y, -2.0f, 0.03f) << "still on the floor's top";
}

TEST(HostPhysics, AHiddenObjectsBodyTakesNoPart) {
    Log log;
    Rig rig(log, fallScene(log, false));
    rig.game.loadScene("S");
    rig.frames(120);
    EXPECT_LT(rig.game.findByName("Box")->position().y, -4.0f) << "fell through the hidden floor";
    EXPECT_EQ(rig.count("Box:collide Floor"), 0);
    EXPECT_EQ(rig.count("Floor:collide Box"), 0);

    // A hidden falling body stands still until shown again.
    host::Object& box = *rig.game.findByName("Box");
    box.setShown(false);
    const float y = box.position().y;
    rig.frames(30);
    EXPECT_EQ(box.position().y, y);
    box.setShown(true);
    rig.frames(5);
    EXPECT_LT(box.position().y, y);
}

// Box2D makes no contact between kinematic bodies; the host reports a pair
// once when it starts to overlap, and again only after it has parted.
TEST(HostPhysics, AKinematicPairThatStartsToOverlapGetsOneCollisionBegin) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A", bodyAt(BodyType::Kinematic, {-3, 0, 0}, {1, 1}));
                probeOn(g, log, "B", bodyAt(BodyType::Kinematic, {0, 0, 0}, {1, 1}));
            })});
    rig.game.loadScene("S");
    rig.frames(10);
    host::Object& a = *rig.game.findByName("A");
    a.setPosition({0.5f, 0.2f, 0});
    rig.frames(2);
    EXPECT_EQ(rig.count("A:collide B"), 1);
    EXPECT_EQ(rig.count("B:collide A"), 1);

    rig.frames(60);  // still overlapping, also when moved within the other
    a.setPosition({0.3f, -0.2f, 0});
    rig.frames(10);
    EXPECT_EQ(rig.count("A:collide B"), 1);

    a.setPosition({-3, 0, 0});
    rig.frames(5);
    a.setPosition({-0.5f, 0, 0});
    rig.frames(2);
    EXPECT_EQ(rig.count("A:collide B"), 2);
    EXPECT_EQ(rig.count("B:collide A"), 2);

    // Hidden, it is passed through unnoticed.
    a.setPosition({-3, 0, 0});
    rig.frames(5);
    rig.game.findByName("B")->setShown(false);
    a.setPosition({0, 0, 0});
    rig.frames(10);
    EXPECT_EQ(rig.count("A:collide B"), 2);
    EXPECT_EQ(rig.count("B:collide A"), 2);
}

// A kinematic body taken out of the overlap test reports nothing and costs
// the test nothing; put back, an overlap it is in begins anew.
TEST(HostPhysics, AKinematicBodyLeftOutOfTheOverlapTestReportsNothing) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A", bodyAt(BodyType::Kinematic, {-3, 0, 0}, {1, 1}));
                probeOn(g, log, "B", bodyAt(BodyType::Kinematic, {0, 0, 0}, {1, 1}));
                probeOn(g, log, "C", bodyAt(BodyType::Kinematic, {3, 0, 0}, {1, 1}));
                probeOn(g, log, "F", bodyAt(BodyType::Static, {0, -5, 0}, {20, 1}));
            })});
    rig.game.loadScene("S");
    rig.frames(2);
    host::Physics& physics = rig.game.physics();
    host::Object& a = *rig.game.findByName("A");
    host::Object& b = *rig.game.findByName("B");
    EXPECT_EQ(physics.overlapTested(), 3u);

    physics.setOverlapTest(b.id(), false);
    physics.setOverlapTest(b.id(), false);  // twice is once
    physics.setOverlapTest(rig.game.findByName("F")->id(), false);  // not kinematic: nothing to leave
    EXPECT_EQ(physics.overlapTested(), 2u);
    a.setPosition({0.2f, 0, 0});
    rig.frames(5);
    EXPECT_EQ(rig.count("A:collide B"), 0);
    EXPECT_EQ(rig.count("B:collide A"), 0);

    // The others still meet.
    rig.game.findByName("C")->setPosition({0.6f, 0, 0});
    rig.frames(2);
    EXPECT_EQ(rig.count("A:collide C"), 1);

    physics.setOverlapTest(b.id(), true);
    EXPECT_EQ(physics.overlapTested(), 3u);
    rig.frames(2);
    EXPECT_EQ(rig.count("A:collide B"), 1);
    EXPECT_EQ(rig.count("B:collide C"), 1);

    // Out while touching, then back: the touch begins again.
    physics.setOverlapTest(b.id(), false);
    rig.frames(2);
    physics.setOverlapTest(b.id(), true);
    rig.frames(2);
    EXPECT_EQ(rig.count("A:collide B"), 2);

    // A body that goes leaves the test with it.
    b.destroy();
    rig.frames(1);
    EXPECT_EQ(physics.overlapTested(), 2u);
}

TEST(HostPhysics, AScaleChangeResizesTheCollider) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A", bodyAt(BodyType::Kinematic, {-1.5f, 0, 0}, {1, 1}));
                probeOn(g, log, "B", bodyAt(BodyType::Kinematic, {0, 0, 0}, {1, 1}));
            })});
    rig.game.loadScene("S");
    rig.frames(10);
    EXPECT_EQ(rig.count("A:collide B"), 0);
    rig.game.findByName("A")->setLocalScale({2.5f, 1, 1});  // half width 1.25 reaches past B's edge
    rig.frames(3);
    EXPECT_EQ(rig.count("A:collide B"), 1);
    EXPECT_EQ(rig.count("B:collide A"), 1);
}

TEST(HostPhysics, ADynamicBodyHitsAKinematicOne) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "Cube", bodyAt(BodyType::Kinematic, {0, -2, 0}, {2, 1}, "Player"));
                probeOn(g, log, "Bomb", bodyAt(BodyType::Dynamic, {0, 1, 0}, {0.5f, 0.5f}));
            })});
    rig.game.loadScene("S");
    rig.frames(90);
    EXPECT_EQ(rig.count("Bomb:collide Cube"), 1);
    EXPECT_EQ(rig.count("Cube:collide Bomb"), 1);
    EXPECT_NEAR(rig.game.findByName("Bomb")->position().y, -1.25f, 0.05f) << "rests on the kinematic cube";
}

// A script that computes a position of 0/0 must not poison the world: the body
// keeps its last pose (a falling one hands it back to its object) and the
// others go on.
TEST(HostPhysics, ANonFinitePositionIsNotTaken) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "Lost", bodyAt(BodyType::Dynamic, {-6, 2, 0}, {1, 1}));
                probeOn(g, log, "Kin", bodyAt(BodyType::Kinematic, {6, 0, 0}, {1, 1}));
                probeOn(g, log, "Faller", bodyAt(BodyType::Dynamic, {6, 3, 0}, {1, 1}));
            })});
    rig.game.loadScene("S");
    rig.frames(5);
    host::Object& lost = *rig.game.findByName("Lost");
    const float lostY = lost.position().y;
    lost.setPosition({kNaN, kNaN, 0});
    rig.game.findByName("Kin")->setPosition({kNaN, 0, 0});
    rig.frames(120);

    const Vec3 l = lost.position();
    EXPECT_NEAR(l.x, -6, 1e-3) << "the body kept its place and gave it back";
    EXPECT_LT(l.y, lostY) << "and went on falling";
    // The kinematic box kept its place: the box that falls onto it rests there.
    EXPECT_EQ(rig.count("Faller:collide Kin"), 1);
    EXPECT_NEAR(rig.game.findByName("Faller")->position().y, 1, 0.05f);
}

// A scale beyond reason gives a collider no finite mass; it is held to a size
// the solver can take, and the body goes on falling and landing.
TEST(HostPhysics, AHugeScaleKeepsABodyFinite) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "Floor", bodyAt(BodyType::Static, {0, -4, 0}, {40, 1}));
                probeOn(g, log, "Huge", bodyAt(BodyType::Dynamic, {0, 2, 0}, {1, 1}));
            })});
    rig.game.loadScene("S");
    rig.frames(5);
    rig.game.findByName("Huge")->setLocalScale({1e30f, 1e30f, 1});
    rig.frames(120);
    const Vec3 h = rig.game.findByName("Huge")->position();
    EXPECT_TRUE(std::isfinite(h.x) && std::isfinite(h.y)) << h.x << ", " << h.y;
    EXPECT_EQ(rig.count("Huge:collide Floor"), 1);
}

TEST(HostPhysics, BodiesGoWithTheirObjectsAndTheirScene) {
    Log log;
    Rig rig(log, fallScene(log));
    rig.game.loadScene("S");
    rig.frames(2);
    EXPECT_EQ(rig.game.physics().bodyCount(), 2u);
    host::Object& box = *rig.game.findByName("Box");
    const std::uint64_t id = box.id();
    box.destroy();
    EXPECT_TRUE(rig.game.physics().has(id)) << "until the end of the frame";
    rig.frames(120);
    EXPECT_FALSE(rig.game.physics().has(id));
    EXPECT_EQ(rig.count("Floor:collide Box"), 0);

    rig.game.loadScene("S");
    rig.game.frame();
    EXPECT_EQ(rig.game.physics().bodyCount(), 2u);
}

}  // namespace

// A resting object is out of the frame's work (no body in the world, no hooks)
// yet still found and counted; moving it brings it back, body at once, hooks
// from the next frame; what does not stand still is refused.
TEST(HostPhysics, ARestingObjectCostsNothingUntilItIsMoved) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A", bodyAt(BodyType::Kinematic, {-3, 0, 0}, {1, 1}));
                ObjectDef childDef;
                childDef.name = "A.child";
                childDef.parent = g.findByName("A")->ref();
                childDef.position = {0, 1, 0};
                g.create(childDef);
                probeOn(g, log, "B", bodyAt(BodyType::Kinematic, {0, 0, 0}, {1, 1}));
                probeOn(g, log, "D", bodyAt(BodyType::Dynamic, {5, 3, 0}, {1, 1}));
            })});
    Game& game = rig.game;
    game.loadScene("S");
    rig.frames(1);
    host::Physics& physics = game.physics();
    host::Object& a = *game.findByName("A");
    host::Object& child = *game.findByName("A.child");
    const std::size_t active = game.activeObjects();
    EXPECT_EQ(active, 4u);
    EXPECT_EQ(physics.bodyCount(), 3u);

    EXPECT_FALSE(game.rest(*game.findByName("D"))) << "a falling body does not stand still";
    ASSERT_TRUE(game.rest(a));
    EXPECT_TRUE(a.resting());
    EXPECT_TRUE(child.resting()) << "its children rest with it";
    EXPECT_EQ(physics.bodyCount(), 2u);
    log.clear();
    rig.frames(3);
    EXPECT_EQ(rig.count("A:frame"), 0);
    EXPECT_EQ(rig.count("A:physics"), 0);
    EXPECT_EQ(rig.count("B:frame"), 3);
    EXPECT_EQ(game.activeObjects(), active - 2);
    EXPECT_EQ(game.findByName("A"), &a);
    EXPECT_EQ(game.objects().size(), 4u);

    // Placed where it already is, it stays at rest; moved onto B, it is back.
    a.setPosition({-3, 0, 0});
    rig.frames(1);
    EXPECT_TRUE(a.resting());
    EXPECT_EQ(rig.count("A:collide B"), 0);
    a.setPosition({0.2f, 0, 0});
    EXPECT_FALSE(a.resting());
    EXPECT_EQ(physics.bodyCount(), 3u);
    rig.frames(2);
    EXPECT_EQ(rig.count("A:collide B"), 1);
    EXPECT_EQ(rig.count("A:frame"), 2);
    EXPECT_TRUE(child.resting()) << "a child not moved itself stays at rest";
    EXPECT_EQ(game.activeObjects(), active - 1);

    // Rest and wake within one frame, twice: listed once.
    log.clear();
    game.rest(a);
    a.setPosition({0.3f, 0, 0});
    game.rest(a);
    a.setPosition({0.4f, 0, 0});
    rig.frames(1);
    EXPECT_EQ(rig.count("A:frame"), 1);
    EXPECT_EQ(game.activeObjects(), active - 1);

    // A resting object that is destroyed goes with its body and its child.
    game.rest(a);
    rig.frames(1);
    a.destroy();
    rig.frames(1);
    EXPECT_EQ(game.findByName("A"), nullptr);
    EXPECT_EQ(game.findByName("A.child"), nullptr);
    EXPECT_EQ(physics.bodyCount(), 2u);
    EXPECT_EQ(game.activeObjects(), 2u);
}
