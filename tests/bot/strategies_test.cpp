// The scene strategies on small fixture scenes that carry the names of the
// game's screens: the bot's taps must reach the right objects through the
// pointer's hit test, in a sensible order.
#include <gtest/gtest.h>

#include <cmath>

#include "bot/Player.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "../host/probe.h"

namespace {

host::ObjectDef button(const std::string& name, host::Vec2 at, bool shown = true) {
    host::ObjectDef d;
    d.name = name;
    d.space = host::Space::Screen;
    d.position = {at.x, at.y, 0};
    d.pointerArea = host::Vec2{1.5f, 0.8f};
    d.shown = shown;
    return d;
}

struct Rig {
    explicit Rig(std::vector<host::SceneDef> scenes) : game({prefs, ads, web}, std::move(scenes)) {}
    // Plays frames with the bot until `done` or the limit.
    void play(int frames, const std::function<bool()>& done = {}) {
        for (int k = 0; k < frames && !(done && done()); ++k) {
            bot.act(game);
            game.frame();
        }
    }
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game;
    bot::Player bot{5};
    probe::Log log;
};

// A probe on a button that records presses as the button's name.
void recorder(host::Object& o, probe::Log& log) {
    probe::Probe& p = o.add<probe::Probe>();
    p.label = o.name();
    p.log = &log;
}

std::vector<std::string> presses(const probe::Log& log) {
    std::vector<std::string> out;
    for (const std::string& l : log)
        if (l.size() > 6 && l.compare(l.size() - 6, 6, ":press") == 0) out.push_back(l.substr(0, l.size() - 6));
    return out;
}

TEST(BotStrategies, ShopSelectsAGoodBeforeEachBuyAndLeavesByTheBackButton) {
    Rig rig({{"Shop", [](host::Game&) {}}, {"MainMenu", [](host::Game&) {}}});
    rig.game.loadScene("Shop");
    rig.game.frame();
    probe::Log& log = rig.log;
    const char* names[] = {"goodHearts", "goodBigBarier", "goodChanger", "goodScaling", "BuyButtonShop",
                           "BackButtonShop"};
    float x = -6;
    for (const char* n : names) {
        recorder(rig.game.create(button(n, {x, 0})), log);
        x += 2.2f;
    }
    rig.play(6000, [&] { return !presses(log).empty() && presses(log).back() == "BackButtonShop"; });
    const auto p = presses(log);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), "BackButtonShop");
    ASSERT_GE(p.size(), 3u);
    EXPECT_NE(p.front(), "BuyButtonShop") << "a buy with nothing selected";
    int goods = 0, buys = 0;
    for (const std::string& n : p) {
        goods += n.rfind("good", 0) == 0;
        buys += n == "BuyButtonShop";
    }
    EXPECT_EQ(goods, 4);
    EXPECT_GE(buys, 4);
}

TEST(BotStrategies, APressAimedAtAButtonUnderAPanelReachesThePanel) {
    // The bot taps screen positions, not objects: what lies in front gets the press.
    Rig rig({{"Information", [](host::Game&) {}}});
    rig.game.loadScene("Information");
    rig.game.frame();
    recorder(rig.game.create(button("BackButtonShop", {0, 0})), rig.log);
    host::ObjectDef cover = button("cover", {0, 0});
    cover.pointerArea = host::Vec2{4, 4};
    recorder(rig.game.create(cover), rig.log);
    rig.play(600);
    const auto p = presses(rig.log);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), "cover");
}

TEST(BotStrategies, BossCursorIsStoppedNearTheCentre) {
    Rig rig({{"Boss", [](host::Game&) {}}});
    rig.game.loadScene("Boss");
    rig.game.frame();
    host::ObjectDef area;
    area.name = "TapCubik";
    area.position = {0, 0, 30};
    area.pointerArea = host::Vec2{17.8f, 10};
    host::Object& tap = rig.game.create(area);
    host::ObjectDef camera;
    camera.name = "CamerShake";
    camera.position = {0, 0, -10};
    camera.camera = host::CameraDef{5};
    rig.game.create(camera);
    host::ObjectDef k;
    k.name = "kursor";
    k.position = {-4.9f, 2.9f, 0};
    host::Object& cursor = rig.game.create(k);
    // The cursor sweeps 0.13 a frame until a press stops it; the x at the press is kept.
    std::vector<float> stoppedAt;
    bool stopped = false;
    probe::Probe& p = tap.add<probe::Probe>();
    p.whenPress = [&](probe::Probe&) {
        stopped = true;
        stoppedAt.push_back(cursor.position().x);
    };
    probe::Probe& sweep = cursor.add<probe::Probe>();
    float dir = 1;
    sweep.whenFrame = [&](probe::Probe&) {
        if (stopped) return;
        const float x = cursor.position().x + 0.13f * dir;
        if (std::fabs(x) > 5) dir = -dir;
        cursor.setPosition({x, 2.9f, 0});
    };
    rig.play(400, [&] { return !stoppedAt.empty(); });
    ASSERT_EQ(stoppedAt.size(), 1u);
    EXPECT_LT(std::fabs(stoppedAt[0]), 0.25f);
}

}  // namespace
