// The bombs and the cube in the level scene where a driver script cannot
// reach: bombs meeting the small barrier's "Barier" tag (the barrier is not
// an object of the level scene yet, so a tagged box stands in for it), the
// money bomb's own end after Stop1, and a drag once the cube is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "arena/Barier.h"
#include "arena/CameraShaking.h"
#include "arena/PolAnimation.h"
#include "host/game.h"
#include "host/prefs.h"
#include "level/MoneyBomb.h"
#include "level/PlayerMovingCube.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "level/TapCube.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Game.h"
#include "tests/game/level_scene_test.h"
#include "tests/host/probe.h"

namespace {

using host::Object;
using host::Vec3;

// The level scene in the tutorial with a saved profile of three hearts and
// 1000 money; the class-wide fields are put back when it goes.
struct Level {
    game::FieldSnapshot fieldsBefore;
    probe::Log log;
    probe::Rig rig{log, game::makeGame().scenes};
    std::map<std::string, std::int64_t> base;

    Level() {
        tutorial::saveProfile(rig.prefs);
        rig.prefs.set("Money", 1000);
        rig.game.loadScene("1lvl");
        rig.frames(1);
    }
    ~Level() { fieldsBefore.restore(); }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    Object& spawn(const std::string& templateName, Vec3 at) {
        const host::TemplateId id = rig.game.findTemplate(templateName);
        EXPECT_TRUE(static_cast<bool>(id)) << templateName;
        return rig.game.instantiate(id, at);
    }
    Object& named(const std::string& name) {
        Object* o = rig.game.findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Particles an effect holder emitted since the last mark().
    std::int64_t burst(const std::string& holder) { return named(holder).particles()->emitted() - base[holder]; }
    void mark() {
        for (const char* h : {"ParticleRed", "ParticleRed2", "ParticleMediacl", "MoneyParticle"})
            base[h] = named(h).particles()->emitted();
    }
};

// A kinematic box tagged "Barier" just over the cube, where the raised barrier stands.
void raiseBarrierStandIn(Level& l) {
    host::ObjectDef d;
    d.name = "barrierStandIn";
    d.tag = "Barier";
    d.position = {0, -2, 0};
    d.body = host::BodyDef{host::BodyType::Kinematic, host::ColliderShape::Box, {2, 0.3f}};
    l.rig.game.create(d);
}

// Each kind of bomb falling onto the barrier: a red bomb lands (a point, no
// heart); a special bomb counts as caught by the cube.
TEST(LevelBombs, OnTheBarrier) {
    struct Case {
        const char* bomb;
        std::function<void(Level&)> check;
    };
    const Case cases[] = {
        {"RedBomb",
         [](Level& l) {
             EXPECT_EQ(game::SpawnBombs::score, 1);
             EXPECT_EQ(game::SaveInformation::xHearts, 3);
             EXPECT_EQ(game::RedBomb::lifes, 3);
             EXPECT_FALSE(game::RedBomb::shooting);
             EXPECT_FALSE(game::RedBomb::lose);
             EXPECT_EQ(l.burst("ParticleRed2"), 3);
             EXPECT_EQ(l.burst("ParticleRed"), 0);
             EXPECT_EQ(l.rig.game.live("RedBomb"), 0);
         }},
        {"MedicalBomb",
         [](Level& l) {
             // Three stored: the catch heals past the top (no red bomb ticks to hold it).
             EXPECT_EQ(game::SaveInformation::xHearts, 4);
             EXPECT_EQ(l.burst("ParticleMediacl"), 150);
             EXPECT_EQ(l.rig.game.live("MedicalBomb"), 0);
             EXPECT_EQ(game::SpawnBombs::score, 0);
         }},
        {"MoneyBomb",
         [](Level& l) {
             EXPECT_GE(game::MoneyBomb::plus, 300);
             EXPECT_LE(game::MoneyBomb::plus, 2499);
             EXPECT_EQ(l.rig.prefs.get("Money"), 1000 + game::MoneyBomb::plus);
             EXPECT_EQ(game::SaveInformation::money, 1000);
             EXPECT_TRUE(game::TapCube::moneyBomb);
             EXPECT_EQ(l.burst("MoneyParticle"), 200);
             EXPECT_EQ(l.rig.game.live("MoneyBomb"), 1);
             EXPECT_FALSE(l.named("MoneyBomb#1").shownSelf());
         }},
        {"BarierBomb",
         [](Level& l) {
             EXPECT_TRUE(game::Barier::isActiveBarier);
             EXPECT_FALSE(game::Barier::idleBarier);
             EXPECT_EQ(l.rig.game.live("BarierBomb"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bomb);
        Level l;
        // A money bomb pays by the level; the tutorial's is 0, so pay at level 1's rate.
        game::SpawnBombs::level = 1;
        game::Barier::idleBarier = true;
        game::CameraShaking::shouldShake = false;
        raiseBarrierStandIn(l);
        l.mark();
        l.spawn(c.bomb, {0, -1.3f, 0});
        // Every one of these events asks for a shake: that marks the contact.
        ASSERT_GT(l.rig.framesUntil([] { return game::CameraShaking::shouldShake; }, 60), 0)
            << "no contact with the barrier";
        l.rig.frames(1);
        c.check(l);
    }
}

// Stop1 (called by the scene's animation of a caught money bomb, where there
// is one) destroys the bomb 1.4 s of game time later (84 frames at full
// speed), hidden as it is.
TEST(LevelBombs, MoneyBombStop1DestroysItLater) {
    Level l;
    game::SpawnBombs::level = 1;
    Object& bomb = l.spawn("MoneyBomb", {0, -2, 0});
    ASSERT_GT(l.rig.framesUntil([&] { return !bomb.shownSelf(); }, 60), 0) << "not caught";
    ASSERT_EQ(l.rig.game.live("MoneyBomb"), 1);
    bomb.script<game::MoneyBomb>()->Stop1();
    l.rig.frames(83);
    EXPECT_EQ(l.rig.game.live("MoneyBomb"), 1);
    l.rig.frames(1);
    EXPECT_EQ(l.rig.game.live("MoneyBomb"), 0);
}

// With the cube gone, a drag has nothing to move and is ignored, and the
// frame tick still follows the walls with no cube to test against them, red
// as they are.
TEST(LevelBombs, DragWithoutTheCube) {
    Level l;
    l.rig.prefs.set("Level", 1);  // past the tutorial's test, the drag reaches the missing cube
    l.named("player").destroy();
    game::PolAnimation::firstWALLcolor = 0;
    game::PolAnimation::secondWALLcolor = 0;
    l.named("wall1").setPosition({14, 0, 10});
    l.rig.frames(1);
    ASSERT_EQ(l.rig.game.findByName("player"), nullptr);
    Object& arena = l.named("SpawnBombs");
    l.rig.game.input().press(l.rig.game.worldToScreen({3, 0, 0}), arena.id());
    l.rig.frames(3);
    // The press reached the arena: in the tutorial it turns the first page.
    ASSERT_TRUE(l.named("partsOfTeach[1]").shownSelf());
    l.rig.game.input().release(l.rig.game.worldToScreen({3, 0, 0}));
    l.rig.frames(1);
    EXPECT_FLOAT_EQ(game::PlayerMovingCube::mousPPX, 14 - 7.6f);
    EXPECT_FALSE(game::RedBomb::lose);
}

}  // namespace
