// The boss fight where a driver script cannot look: the damage table at its
// float borders, the debug line, the tilt, the camera shake's cases, parked
// bullets leaving the overlap test, the ads identifier, and scenes that lack
// the fight's bindings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "boss/Boss.h"
#include "boss/BossRandomMoving.h"
#include "boss/Bullet.h"
#include "boss/CamerShake.h"
#include "boss/LazerTriangle.h"
#include "boss/LoseTable.h"
#include "boss/TapCubik.h"
#include "boss/WinTable.h"
#include "boss/bossSpike.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "profile/settings.h"
#include "scenes/Game.h"

namespace {

using game::Boss;
using game::CamerShake;
using game::TapCubik;

host::ObjectDef plain(std::string name) {
    host::ObjectDef d;
    d.name = std::move(name);
    return d;
}

TEST(BossDamage, ByCursorXWithStrictBounds) {
    struct Case {
        float x;
        std::int32_t hp;
    };
    auto below = [](float f) { return std::nextafter(f, -100.0f); };
    auto above = [](float f) { return std::nextafter(f, 100.0f); };
    std::vector<Case> cases = {{0, 300}, {-0.0f, 300}, {100, 150}, {-1e9f, 150}, {NAN, 0}};
    for (float b : {0.25f, 1.45f, 2.9f}) {
        const std::int32_t inner = b == 0.25f ? 300 : b == 1.45f ? 250 : 200;
        const std::int32_t outer = b == 0.25f ? 250 : b == 1.45f ? 200 : 150;
        for (float s : {1.0f, -1.0f}) {
            cases.push_back({s * b, 0});
            cases.push_back({s * below(b), inner});
            cases.push_back({s * above(b), outer});
        }
    }
    for (const Case& c : cases) EXPECT_EQ(Boss::damageAt(c.x), c.hp) << "x " << c.x;
}

// The boss scene as the game builds it, with in-memory services; the
// class-wide fields go back as the test found them.
class BossSceneTest : public ::testing::Test {
protected:
    BossSceneTest() {
        prefs.set("HighScore", 0);
        game.log().echo(false);
        game.loadScene("Boss");
        game.frame();
    }
    void TearDown() override { fields.restore(); }

    host::Object& named(const std::string& name) {
        host::Object* o = game.findByName(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.frame();
    }
    // A press on the arena's pointer area, in the next frame.
    void pressArena() { game.input().press(game.worldToScreen({0, 0, 0}), named("TapCubik").id()); }
    // The fight under way in a stage, with the cube far out of every attack's way.
    void fight(std::int32_t stage) {
        Boss::isGameBoss = true;
        TapCubik::bossSTAGE = stage;
        named("player").setPosition({0, -100, 20});
    }

    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, game::makeGame().scenes};
};

// The bar a player aims at is the bar that deals the damage: each drawn zone's
// edges, relative to the bar's middle, are where its damage ends.
TEST_F(BossSceneTest, EachDrawnDamageZoneEndsAtItsDamageBorder) {
    const host::Object& bar = named("damageBAr");
    for (const char* zone : {"damageZone300", "damageZone250", "damageZone200"}) {
        SCOPED_TRACE(zone);
        host::Object& z = named(zone);
        ASSERT_NE(z.renderer(), nullptr);
        const float half = z.renderer()->size().x * z.worldScale().x / 2;
        const float middle = z.position().x - bar.position().x;
        const std::int32_t damage = std::stoi(std::string(zone).substr(std::string("damageZone").size()));
        for (const float edge : {middle - half, middle + half}) {
            const float inward = std::nextafter(edge, middle), outward = std::nextafter(edge, edge + (edge - middle));
            EXPECT_EQ(Boss::damageAt(edge), 0) << "edge " << edge;
            EXPECT_EQ(Boss::damageAt(inward), damage) << "inside edge " << edge;
            EXPECT_LT(Boss::damageAt(outward), damage) << "outside edge " << edge;
        }
    }
}

TEST_F(BossSceneTest, AStageFourHitLogsTheNewHitPoints) {
    fight(4);
    named("Boss").setPosition({-6, 3, 0});
    named("kursor").setPosition({1, 2.9f, 0});
    pressArena();
    frames(1);
    ASSERT_FALSE(game.log().lines().empty());
    frames(1);
    EXPECT_EQ(game.log().lines().back(), "750");
    game.input().release({0, 0});
    frames(59);  // StopFirth, 1 s after the hit, puts the stage elsewhere
    TapCubik::bossSTAGE = 4;
    named("kursor").setPosition({5, 2.9f, 0});
    pressArena();
    frames(1);
    EXPECT_EQ(game.log().lines().back(), "600");
    EXPECT_EQ(game.log().lines().size(), 2u);
}

TEST_F(BossSceneTest, TheTiltSettlesNearTenDegreesFromAnyStart) {
    host::Object& boss = named("Boss");
    for (float start : {0.0f, 10.0f, 45.0f, -90.0f, 170.0f, 359.0f, -720.0f}) {
        boss.setRotation(start);
        frames(6);
        EXPECT_NEAR(boss.rotation(), 10.0877f, 0.001f) << "from " << start;
    }
}

// Which request shakes in which stage, how far, and for how long.
TEST_F(BossSceneTest, TheFourShakeCases) {
    enum Flag { Lazer, Shoot, Touch, Damage };
    struct Case {
        std::int32_t stage;
        bool fighting;
        Flag flag;
        float amplitude;  // 0: no shake
        float seconds;
    };
    const Case cases[] = {
        {1, true, Lazer, 0.17f, 0.35f},  {2, true, Lazer, 0, 0},       {3, true, Lazer, 0, 0},
        {2, true, Shoot, 0.18f, 0.15f},  {3, true, Shoot, 0.18f, 0.15f}, {1, false, Shoot, 0.18f, 0.15f},
        {4, false, Shoot, 0.18f, 0.15f}, {1, true, Shoot, 0, 0},       {4, true, Shoot, 0, 0},
        {3, true, Touch, 0.22f, 0.28f},  {2, true, Touch, 0, 0},       {4, true, Damage, 0.22f, 0.28f},
        {3, true, Damage, 0, 0},
    };
    // Nothing else raises a request: the boss and its stage changes are gone.
    named("WinTable").setShown(false);
    named("Boss").setShown(false);
    host::Object& cam = named("CamerShake");
    const host::Vec3 rest{0, 0, -10};
    auto raise = [](Flag f) {
        bool* flags[] = {&CamerShake::lazerShake, &CamerShake::shoot, &CamerShake::bossTouchWall,
                         &CamerShake::damageForBoss};
        *flags[f] = true;
    };
    auto raised = [](Flag f) {
        const bool flags[] = {CamerShake::lazerShake, CamerShake::shoot, CamerShake::bossTouchWall,
                              CamerShake::damageForBoss};
        return flags[f];
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", fighting " << c.fighting << ", flag " << c.flag);
        fight(c.stage);
        Boss::isGameBoss = c.fighting;
        frames(60);  // every earlier request has run out
        cam.setLocalPosition(rest);
        // Held up, the request shakes every frame with a new offset inside the amplitude.
        float most = 0;
        for (int i = 0; i < 30; ++i) {
            raise(c.flag);
            frames(1);
            const host::Vec3 d = cam.localPosition() - rest;
            most = std::max(most, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        }
        if (c.amplitude == 0) {
            EXPECT_EQ(most, 0.0f);
            EXPECT_TRUE(raised(c.flag));  // nothing clears it
            CamerShake::lazerShake = CamerShake::shoot = CamerShake::bossTouchWall = CamerShake::damageForBoss = false;
            continue;
        }
        EXPECT_LE(most, c.amplitude * 1.0001f);
        EXPECT_GT(most, c.amplitude * 0.9f);
        // Raised once, it is cleared with the others when the shake's time is up.
        frames(60);
        raise(c.flag);
        frames(1);
        frames(static_cast<int>(std::ceil(c.seconds * 60)) - 1);
        EXPECT_TRUE(raised(c.flag));
        frames(1);
        EXPECT_FALSE(CamerShake::lazerShake || CamerShake::shoot || CamerShake::bossTouchWall ||
                     CamerShake::damageForBoss);
        // The camera keeps its last offset.
        EXPECT_NE(cam.localPosition(), rest);
    }
}

TEST_F(BossSceneTest, ParkedBulletsLeaveTheOverlapTest) {
    fight(1);  // harmless bullets; the boss rises out of the way
    host::Physics& physics = game.physics();
    const std::size_t fixed = physics.overlapTested();
    EXPECT_EQ(fixed, 12u);  // the cube, the boss and ten beams
    const host::TemplateId bullet = game.findTemplate("Bullet");
    for (int i = 0; i < 30; ++i) game.instantiate(bullet, {static_cast<float>(i % 8) - 4, 0, 5});
    frames(1);
    EXPECT_EQ(physics.overlapTested(), fixed + 30);
    const std::size_t bodies = physics.bodyCount();
    const std::size_t active = game.activeObjects();
    frames(300);  // homing 1.5 s, then at most a few seconds to the spot
    EXPECT_EQ(game.live("Bullet"), 30);
    EXPECT_EQ(physics.overlapTested(), fixed);
    // Parked, a bullet and its trail leave the world and the frame's passes,
    // yet keep their names and their place in the count.
    EXPECT_EQ(physics.bodyCount(), bodies - 30);
    EXPECT_EQ(game.activeObjects(), active - 60);
    host::Object& third = *game.findByName("Bullet#3");
    EXPECT_TRUE(third.resting());
    EXPECT_EQ(third.position().x, 0.0f);
    EXPECT_EQ(third.position().y, -6.0f);
    EXPECT_TRUE(game.findByName("Bullet#3.ps")->resting());
    game.instantiate(bullet, {0, 0, 5});
    frames(1);
    EXPECT_EQ(physics.overlapTested(), fixed + 1);
    // One pushed off the spot rejoins the world and its frame hook, flies
    // back, and rests again.
    third.setPosition({2, 2, 0});
    frames(1);
    EXPECT_EQ(physics.overlapTested(), fixed + 2);
    EXPECT_FALSE(third.resting());
    EXPECT_NE(third.position().y, 2.0f) << "its frame hook moved it";
    frames(120);
    EXPECT_TRUE(third.resting());
    EXPECT_EQ(third.position().y, -6.0f);
    EXPECT_EQ(game.live("Bullet"), 31);
}

TEST_F(BossSceneTest, TheLoseTableUsesTheBossGameIdentifier) {
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(ads.gameId(), game::settings::kBossGameId);
}

// A scene that lacks the fight's bindings: each missing one is named once when
// the scene is built, and nothing that needs one crashes or acts, in any stage.
TEST(BossMissingData, StepsThatNeedAMissingBindingDoNothing) {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    std::vector<host::SceneDef> scenes{{"Bare", [](host::Game& g) {
                                            host::ObjectDef arena;
                                            arena.name = "TapCubik";
                                            arena.pointerArea = host::Vec2{20, 20};
                                            g.create(arena).add<TapCubik>();
                                            host::ObjectDef boss;
                                            boss.name = "Boss";
                                            boss.position = {0, 12, 0};
                                            host::Object& b = g.create(boss);
                                            b.add<Boss>().triangles = {host::Ref{}, host::Ref{}};
                                            b.add<game::BossRandomMoving>();
                                            g.create(plain("LazerTriangle")).add<game::LazerTriangle>();
                                            g.create(plain("bossSpike")).add<game::bossSpike>();
                                            host::ObjectDef bullet = plain("Bullet");
                                            bullet.position = {3, 3, 0};
                                            g.create(bullet).add<game::Bullet>();
                                            g.create(plain("CamerShake")).add<CamerShake>();
                                            g.create(plain("WinTable")).add<game::WinTable>();
                                            g.create(plain("LoseTable")).add<game::LoseTable>();
                                        }}};
    host::Game g({prefs, ads, web}, std::move(scenes));
    g.log().echo(false);
    testing::internal::CaptureStderr();
    g.loadScene("Bare");
    g.frame();
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* line : {"\"Boss\" has no \"triangles[0]\"", "\"Boss\" has no \"bullet\"",
                             "\"Boss\" has no \"kursor\"", "\"Boss\" has no \"moveSpots\"",
                             "\"LazerTriangle\" has no \"lazer\"", "\"bossSpike\" has no \"spot\"",
                             "\"Bullet\" has no \"player\"", "\"TapCubik\" has no \"bossSpeakingText\"",
                             "\"WinTable\" has no \"moneyTXT\"", "\"LoseTable\" has no \"loseTable\""})
        EXPECT_NE(err.find(line), std::string::npos) << line << "\nin:\n" << err;

    // The first stage was drawn at the start; with no waypoints nothing else is.
    host::Object& boss = *g.findByName("Boss");
    host::Object& bullet = *g.findByName("Bullet");
    Boss::isGameBoss = true;
    for (std::int32_t stage : {1, 2, 3, 4, 4, 2}) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        TapCubik::bossSTAGE = stage;
        game::LazerTriangle::isLazer = true;
        Boss::isStopKursor = stage == 4;
        const host::Vec3 before = boss.position();
        g.input().press({640, 360});
        for (int i = 0; i < 120; ++i) g.frame();
        g.input().release({640, 360});
        g.frame();
        if (stage == 2 || stage == 4) {
            EXPECT_EQ(boss.position(), before);  // no waypoint to roam to
        }
        EXPECT_EQ(Boss::hp, 1000);  // no cursor, no damage
        EXPECT_EQ(g.spawned("Bullet"), 0);
        EXPECT_EQ(bullet.position().x, 3.0f);  // nothing to home on
    }
    EXPECT_FALSE(TapCubik::bossLOSE);
    fields.restore();
}

// The triangle placement takes the first ten entries and leaves an empty
// entry's slot empty; waypoints: one is gone to and kept, a wait of 0 or less
// moves on at once.
TEST(BossSceneData, ShortTriangleListsAndFewWaypoints) {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    float wait = 1;
    int spots = 1;
    std::vector<host::SceneDef> scenes{{"S", [&](host::Game& g) {
                                            host::ObjectDef boss;
                                            boss.name = "Boss";
                                            boss.position = {0, 10, 0};
                                            host::Object& b = g.create(boss);
                                            Boss& s = b.add<Boss>();
                                            game::BossRandomMoving& roam = b.add<game::BossRandomMoving>();
                                            for (int k = 0; k < 3; ++k) {
                                                host::ObjectDef t;
                                                t.name = "t" + std::to_string(k);
                                                s.triangles.push_back(k == 1 ? host::Ref{} : g.create(t).ref());
                                            }
                                            for (int k = 0; k < spots; ++k) {
                                                host::ObjectDef m;
                                                m.name = "spot" + std::to_string(k);
                                                m.position = {k == 0 ? -2.0f : 2.0f, 0, 0};
                                                roam.moveSpots.push_back(g.create(m).ref());
                                            }
                                            roam.startWaitTime = wait;
                                        }}};
    host::Game g({prefs, ads, web}, scenes);
    g.log().echo(false);
    testing::internal::CaptureStderr();
    g.loadScene("S");
    g.frame();
    testing::internal::GetCapturedStderr();
    Boss::isGameBoss = true;
    TapCubik::bossSTAGE = 1;
    g.frame();
    EXPECT_EQ(Boss::o, 1);
    EXPECT_NEAR(g.findByName("t0")->position().x, -7.407f, 0.824f);
    EXPECT_NEAR(g.findByName("t2")->position().x, -4.115f, 0.824f);
    EXPECT_EQ(g.findByName("t2")->position().y, 5.5f);

    // One waypoint: the boss walks there and stays.
    TapCubik::bossSTAGE = 4;
    for (int i = 0; i < 500; ++i) g.frame();
    EXPECT_EQ(g.findByName("Boss")->position(), (host::Vec3{-2, 0, 0}));

    // Two waypoints and no wait: it moves on as soon as it arrives.
    spots = 2;
    wait = 0;
    g.loadScene("S");
    g.frame();
    Boss::isGameBoss = true;
    TapCubik::bossSTAGE = 4;
    int visits[2] = {0, 0};
    bool was[2] = {false, false};
    for (int i = 0; i < 3000; ++i) {
        g.frame();
        const float x = g.findByName("Boss")->position().x;
        for (int k = 0; k < 2; ++k) {
            const bool at = std::fabs(x - (k == 0 ? -2.0f : 2.0f)) < 0.2f;
            if (at && !was[k]) ++visits[k];
            was[k] = at;
        }
    }
    EXPECT_GE(visits[0], 2);
    EXPECT_GE(visits[1], 2);
    fields.restore();
}

}  // namespace
