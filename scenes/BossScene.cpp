// The boss scene "Boss": the fifth and last stage of a run.
//
// Scene order matters: frame hooks run in it. TapCubik copies the loss flag
// before the boss looks at it, the boss clears the loss flags on a win before
// the tables look, and LoseTable comes after WinTable: so a win and a loss in
// one frame show only the win table, and after a loss the lose table has the
// last word on the hit-point bar and the boss's roaming speed.
#include "scenes/BossScene.h"

#include <iterator>
#include <string>

#include "boss/Boss.h"
#include "boss/BossHitText.h"
#include "boss/BossRandomMoving.h"
#include "boss/Bullet.h"
#include "boss/CamerShake.h"
#include "boss/Lazer.h"
#include "boss/LazerTriangle.h"
#include "boss/LoseTable.h"
#include "boss/TapCubik.h"
#include "boss/WinTable.h"
#include "boss/bossSpike.h"
#include "level/PauseButton.h"
#include "menus/ButtonHome.h"
#include "menus/PalybUT.h"
#include "scenes/Build.h"
#include "scenes/PausePanel.h"
#include "scenes/SettingsScene.h"
#include "scenes/SkinMaterials.h"

namespace game {

using namespace build;
using host::Vec2;
using host::Vec3;

namespace {

constexpr host::Color kBeam{1, 0.2f, 0.25f, 0.85f};
constexpr host::Color kSpike{0.75f, 0.75f, 0.8f, 1};

host::ObjectDef kinematic(host::ObjectDef d, host::ColliderShape shape, Vec2 size, std::string tag = "") {
    d.tag = std::move(tag);
    d.body = host::BodyDef{host::BodyType::Kinematic, shape, size};
    return d;
}

// A marker: a place in the scene, nothing drawn.
host::Ref marker(host::Game& g, std::string name, Vec3 pos, host::Ref parent = {}) {
    host::ObjectDef d = holder(std::move(name), pos);
    d.parent = parent;
    return g.create(d).ref();
}

std::string numbered(const std::string& base, int k) { return k == 0 ? base : base + "#" + std::to_string(k + 1); }

// A table's button with its caption.
template <class S>
host::Ref tableButton(host::Game& g, const std::string& name, host::Ref parent, Vec2 pos, const std::string& text) {
    host::ObjectDef d = button(name, pos, {2.6f, 1});
    d.parent = parent;
    host::Object& b = g.create(d);
    b.add<S>();
    g.create(caption(name + "Caption", b.ref(), text));
    return b.ref();
}

host::Ref tableLine(host::Game& g, const std::string& name, host::Ref parent, float y, host::Color color) {
    host::ObjectDef d = label(name, {0, y}, "", 0.55f, color);
    d.parent = parent;
    return g.create(d).ref();
}

// An end table: a hidden panel `<kind>Table` with its title, money and high
// score lines, and its play and home buttons `<kind>Play` and `<kind>Home`.
struct EndTable {
    host::Ref table, money, highScore;
};
EndTable endTable(host::Game& g, const std::string& kind, const std::string& title, const std::string& moneyName,
                  const std::string& highScoreName) {
    EndTable t;
    t.table = g.create(hidden(dialog(kind + "Table", {0, 0}, {9, 6}))).ref();
    g.create(caption(kind + "Title", t.table, title, 0.8f)).setLocalPosition({0, 2, 0});
    t.money = tableLine(g, moneyName, t.table, 0.8f, kGold);
    t.highScore = tableLine(g, highScoreName, t.table, -0.2f, kWhite);
    tableButton<PalybUT>(g, kind + "Play", t.table, {-1.6f, -1.9f}, "Play");
    tableButton<ButtonHome>(g, kind + "Home", t.table, {1.6f, -1.9f}, "Home");
    return t;
}

}  // namespace

void buildBossScene(host::Game& g) {
    // The camera and the arena's pointer area, which takes every press the
    // buttons do not.
    host::ObjectDef cam = holder("CamerShake", {0, 0, -10});
    cam.camera = host::CameraDef{5};
    g.create(cam).add<CamerShake>();
    host::ObjectDef arena = holder("TapCubik", {0, 0, 30});
    arena.pointerArea = Vec2{17.8f, 10};
    TapCubik& tap = g.create(arena).add<TapCubik>();
    const host::Ref speech = g.create(label("bossSpeakingText", {0, 4.35f}, "", 0.55f)).ref();

    host::ObjectDef cube = kinematic(shape("player", {0, -3, 20}, {1, 1}, kGold, host::ShapeKind::Rect, Look::Cube),
                                     host::ColliderShape::Box, {1, 1},
                                     "Player");
    host::Object& playerCube = g.create(cube);
    wearChosenSkin(playerCube);
    const host::Ref player = playerCube.ref();
    tap.player = player;
    tap.bossSpeakingText = speech;

    host::Object& bossObject =
        g.create(kinematic(shape("Boss", {0, 2, 0}, {2.5f, 2.5f}, kBossOrange, host::ShapeKind::Rect, Look::Boss),
                            host::ColliderShape::Box, {2.5f, 2.5f}));
    Boss& boss = bossObject.add<Boss>();
    BossRandomMoving& roam = bossObject.add<BossRandomMoving>();
    boss.player = player;

    // Hit points: the fill, with an outline that goes with it.
    host::ObjectDef bar;
    bar.name = "hpBaR";
    bar.space = host::Space::Screen;
    bar.position = {0, 3.65f, 0};
    bar.fill = host::FillDef{{8, 0.3f}, kRed, 1};
    boss.hpBaR = g.create(bar).ref();
    host::ObjectDef outline = panel("hpFrame", {0, 0}, {8.1f, 0.4f}, {1, 1, 1, 0.6f}, Look::Plain);
    outline.shape->kind = host::ShapeKind::Frame;
    outline.parent = boss.hpBaR;
    g.create(outline);

    // The damage bar: its zones, widest first, each as wide as its damage
    // borders, and the cursor in front.
    host::Object& damage = g.create(hidden(shape("damageBAr", {0, kCursorY, -1}, {10, 0.3f}, {0.8f, 0.2f, 0.2f, 1})));
    float zz = -0.01f;
    for (auto z = std::rbegin(kDamageZones); z != std::rend(kDamageZones); ++z) {
        host::ObjectDef d = shape(z->name, {0, 0, zz}, {2 * z->border, 0.3f}, z->color);
        d.parent = damage.ref();
        g.create(d);
        zz -= 0.01f;
    }
    // The place to tap: marks pointing at the bar's middle from above and below.
    for (const float side : {1.0f, -1.0f}) {
        host::ObjectDef mark = shape(side > 0 ? "tapMarkTop" : "tapMarkBottom", {0, 0.5f * side, -0.05f}, {0.4f, 0.28f},
                                     kWhite, host::ShapeKind::Triangle);
        if (side > 0) mark.rotation = 180;  // pointing down at the bar
        mark.parent = damage.ref();
        g.create(mark);
    }
    boss.damageBAr = damage.ref();
    boss.kursor = g.create(hidden(shape("kursor", {0, kCursorY, -2}, {0.15f, 0.6f}, kWhite))).ref();

    // A stage-4 hit's damage, shown at the boss.
    host::ObjectDef hit;
    hit.name = "bossHitText";
    hit.position = {0, 0, -3};
    hit.text = host::TextDef{"", 0.55f, kWhite, host::Align::Center};
    hit.shown = false;
    BossHitText& hitText = g.create(holder("BossHitText")).add<BossHitText>();
    hitText.boss = bossObject.ref();
    hitText.hitText = g.create(hit).ref();

    // Ten laser triangles across the top, each followed by its beam.
    for (int k = 0; k < 10; ++k) {
        const float x = -7.407f + 1.646f * static_cast<float>(k);
        host::ObjectDef t = shape(numbered("LazerTriangle", k), {x, 6, 10}, {0.7f, 0.6f}, kRed, host::ShapeKind::Triangle);
        t.rotation = 180;  // pointing down at the arena
        host::Object& triangle = g.create(t);
        LazerTriangle& lt = triangle.add<LazerTriangle>();
        host::Object& beam = g.create(
            kinematic(shape(numbered("Lazer", k), {x, 10, 9}, {0.3f, 10}, kBeam), host::ColliderShape::Box, {0.3f, 10}));
        beam.add<Lazer>();
        lt.lazer = beam.ref();
        boss.triangles.push_back(triangle.ref());
    }

    // The spikes start on the boss; their spots ride with it.
    const Vec3 spikeSpots[] = {{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}};
    for (int k = 0; k < 4; ++k) {
        host::Object& spike =
            g.create(shape(numbered("bossSpike", k), {0, 2, 20}, {0.5f, 0.5f}, kSpike, host::ShapeKind::Triangle));
        bossSpike& s = spike.add<bossSpike>();
        s.boss = bossObject.ref();
        s.spot = marker(g, "spikeSpot" + std::to_string(k + 1), spikeSpots[k], bossObject.ref());
    }

    // Markers: where bullets rest, and the boss's waypoints.
    const host::Ref bulletSpot = marker(g, "Bullet.spot", {0, -6, 0});
    const Vec3 spots[] = {{-6, 3, 0}, {-3, 1.5f, 0}, {0, 3.5f, 0}, {3, 1.5f, 0}, {6, 3, 0}, {0, 1, 0}};
    for (int k = 0; k < 6; ++k) roam.moveSpots.push_back(marker(g, "moveSpots[" + std::to_string(k) + "]", spots[k]));
    roam.startWaitTime = 1;

    // Pause: its panel, resume and home, then the button.
    host::Object& pauseButton = makePauseButton(g, makePausePanel(g)).object();

    // The win table.
    WinTable& win = g.create(holder("WinTable", {}, host::Space::Screen)).add<WinTable>();
    const EndTable winTable = endTable(g, "win", "You win!", "WinTable.moneyTXT", "highScoreTxt");
    win.moneyTXT = winTable.money;
    win.highScoreTxt = winTable.highScore;
    win.winTable = winTable.table;
    win.hpBar = boss.hpBaR;
    win.pauseButton = pauseButton.ref();
    win.kursor = boss.kursor;
    win.damageLine = boss.damageBAr;
    win.boss = bossObject.ref();

    // The lose table.
    LoseTable& lose = g.create(holder("LoseTable", {}, host::Space::Screen)).add<LoseTable>();
    const EndTable loseTable = endTable(g, "lose", "You lose", "LoseTable.moneyTXT", "highScoreText");
    lose.moneyTXT = loseTable.money;
    lose.highScoreText = loseTable.highScore;
    lose.loseTable = loseTable.table;
    lose.hpBar = boss.hpBaR;

    // Bullets: every copy homes on the scene's cube and rests on the one spot.
    boss.bullet = g.addTemplate({"Bullet", [player, bulletSpot](host::Game& game, Vec3 pos) -> host::Object& {
                                     host::Object& o = game.create(kinematic(
                                         shape("", pos, {0.4f, 0.4f}, {1, 0.85f, 0.3f, 1}, host::ShapeKind::Circle),
                                         host::ColliderShape::Circle, {0.4f, 0.4f}));
                                     // The copy is named after the template and its count once made.
                                     host::ObjectDef trail =
                                         shape("Bullet#" + std::to_string(game.spawned("Bullet")) + ".ps",
                                               {-0.072f, -0.276f, 0}, {0.22f, 0.22f}, {1, 0.5f, 0.1f, 0.45f},
                                               host::ShapeKind::Circle);
                                     trail.parent = o.ref();
                                     const host::Ref ps = game.create(trail).ref();
                                     Bullet& b = o.add<Bullet>();
                                     b.startWaittime = 1.5f;
                                     b.speed = 5;
                                     b.player = player;
                                     b.spot = bulletSpot;
                                     b.ps = ps;
                                     return o;
                                 }});

    // The pause panel's settings, over everything.
    makeSettingsPanel(g, false);
}

}  // namespace game
