// The level scene "1lvl": the tutorial and the four bomb levels.
#include "scenes/LevelScene.h"

#include "arena/Barier.h"
#include "arena/BarierParticle.h"
#include "arena/BigBarierButton.h"
#include "arena/CameraShaking.h"
#include "arena/ChangeBombsButton.h"
#include "arena/ChangerCube.h"
#include "arena/EffectHolder.h"
#include "arena/PolAnimation.h"
#include "arena/SCalingButton.h"
#include "arena/Spike.h"
#include "arena/TimeBomb.h"
#include "arena/TimePanelAnimation.h"
#include "level/BarierBomb.h"
#include "level/MedicalBomb.h"
#include "level/MoneyBomb.h"
#include "level/PauseButton.h"
#include "level/PlayerMovingCube.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "level/TapCube.h"
#include "menus/ButtonPlay.h"
#include "menus/LoseMenu.h"
#include "menus/ShopButtonMainMenu.h"
#include "menus/WatchAddButton.h"
#include "profile/SaveInformation.h"
#include "scenes/Build.h"
#include "scenes/PausePanel.h"
#include "scenes/SettingsScene.h"
#include "scenes/SkinMaterials.h"

namespace game {

using namespace build;
using host::Vec2;
using host::Vec3;

namespace {

constexpr float kFloorTop = -3.5f;
constexpr float kBombDiameter = 0.6f;
constexpr host::Color kWallSpike{0.8f, 0.82f, 0.88f, 1};

const std::vector<std::string>& tutorialTexts() {
    static const std::vector<std::string> texts{
        "Drag the cube left and right along the floor.",
        "Every red bomb that lands scores a point. A red bomb that hits the cube costs a heart.",
        "Catch the special bombs: they heal, pay money, raise a barrier or slow time down.",
        "Red walls and the edges of the arena are deadly. Tap to play!",
    };
    return texts;
}

host::ObjectDef bombDef(const std::string& tag, host::Vec3 pos, host::Color color, Look look) {
    host::ObjectDef d = shape("", pos, {kBombDiameter, kBombDiameter}, color, host::ShapeKind::Circle, look);
    d.tag = tag;
    d.body = host::BodyDef{host::BodyType::Dynamic, host::ColliderShape::Circle, {kBombDiameter, kBombDiameter}};
    return d;
}

// One bomb template: its look, tag and script.
template <class S>
host::TemplateId bombTemplate(host::Game& g, const std::string& name, const std::string& tag, host::Color color,
                              Look look, host::Ref timePanel = {}) {
    return g.addTemplate({name, [tag, color, look, timePanel](host::Game& game, Vec3 pos) -> host::Object& {
                              host::Object& o = game.create(bombDef(tag, pos, color, look));
                              S& s = o.add<S>();
                              if constexpr (std::is_same_v<S, TimeBomb>) s.timePanel = timePanel;
                              else (void)timePanel;  // clang warns of a capture only one kind uses
                              return o;
                          }});
}

// A move of 5 s: out by `by` over 2 s, held 1 s, back over 2 s.
host::Clip moveClip(const std::string& param, Vec3 by) {
    return host::Clip{param, 0, {{0, {}}, {2, by}, {3, by}, {5, {}}}, {}, {}};
}

// A booster button: the pressed object with its square, the square's count
// text and a small picture on the square.
struct BoosterButton {
    host::Object& button;
    host::Ref square;
    host::Ref count;
};
BoosterButton boosterButton(host::Game& g, const std::string& name, float x, const std::string& countName) {
    host::ObjectDef b = holder(name, {x, -4.4f}, host::Space::Screen);
    b.pointerArea = Vec2{1.2f, 1.2f};
    host::Object& button = g.create(b);
    // The square is the button's face.
    host::ObjectDef sq = panel(name + ".square", {0, 0}, {1.2f, 1.2f}, kButton, Look::Button);
    sq.parent = button.ref();
    const host::Ref square = g.create(sq).ref();
    host::ObjectDef n = label(countName, {0.33f, -0.36f}, "0", 0.32f);
    n.parent = square;
    return {button, square, g.create(n).ref()};
}

// A piece of a booster's picture, drawn on its square.
void picture(host::Game& g, const std::string& name, host::Ref square, host::Vec2 at, host::Vec2 size, host::Color c,
             host::ShapeKind kind = host::ShapeKind::Rect) {
    host::ObjectDef d = panel(name, at, size, c);
    d.shape->kind = kind;
    // A round or framed piece is drawn as it is.
    if (kind != host::ShapeKind::Rect) d.shape->look = Look::Plain;
    d.parent = square;
    g.create(d);
}

}  // namespace

void buildLevelScene(host::Game& g) {
    // Camera, profile and the flags that must be settled before the level starts.
    host::ObjectDef cam = holder("CameraShaking", {0, 0, -10});
    cam.camera = host::CameraDef{5};
    g.create(cam).add<CameraShaking>();
    g.create(holder("SaveInformation")).add<SaveInformation>();
    // The changer's button comes before the director: its start clears a
    // changer left running by the last scene before the level's wave starts.
    // Its picture: a red bomb turning into a green one.
    const BoosterButton changerButton = boosterButton(g, "ChangeBombsButton", -7.9f, "xChangersText");
    picture(g, "changerFrom", changerButton.square, {-0.25f, 0.15f}, {0.38f, 0.38f}, kRed, host::ShapeKind::Circle);
    picture(g, "changerTo", changerButton.square, {0.25f, 0.15f}, {0.38f, 0.38f}, kGreen, host::ShapeKind::Circle);
    host::ObjectDef indicator = panel("changeCube", {0, 0}, {1.4f, 1.4f}, kGold, Look::Plain);
    indicator.shape->kind = host::ShapeKind::Frame;
    indicator.parent = changerButton.button.ref();
    host::Object& changeCube = g.create(indicator);
    changeCube.add<ChangerCube>();
    ChangeBombsButton& changer = changerButton.button.add<ChangeBombsButton>();
    changer.square = changerButton.square;
    changer.xChangersText = changerButton.count;
    changer.changeCube = changeCube.ref();

    // Effect holders.
    g.create(effect("ParticleRed", {-4, kFloorTop, 5}, kRed)).add<ParticleRed>();
    g.create(effect("ParticleRed2", {4, kFloorTop, 5}, kRed)).add<ParticleRed2>();
    g.create(effect("ParticleMediacl", {-2.3f, 0.22f, 5}, kGreen, 4)).add<ParticleMediacl>();
    g.create(effect("MoneyParticle", {0, 1, 5}, kGold, 5)).add<MoneyParticle>();
    g.create(effect("ParticleTimeBomb", {0, 3.8f, 5}, kPurple, 4)).add<ParticleTimeBomb>();
    g.create(effect("DeathParticle", {0, kFloorTop + 0.5f, 5}, kRed, 5)).add<DeathParticle>();

    // The arena: floor, side walls and the cube. The floor's top stays at
    // y −3.5 as it rises and falls, and the cube rides on it.
    host::ObjectDef floor = shape("pol", {0, kFloorTop - 5, 10}, {40, 10}, kFloor, host::ShapeKind::Rect, Look::Floor);
    floor.tag = "Ground";
    floor.body = host::BodyDef{host::BodyType::Static, host::ColliderShape::Box, {40, 10}};
    floor.clips.push_back(moveClip("pol", {0, 1, 0}));
    host::Object& polObject = g.create(floor);
    polObject.add<PolAnimation>();
    const host::Ref pol = polObject.ref();
    // The walls' inner faces stand at ±8.35, just outside the cube's bounds ±7.84 (half a cube wide).
    host::ObjectDef right = shape("wall1", {15.44f, 0, 10}, {14.18f, 20}, kWhite);
    right.body = host::BodyDef{host::BodyType::Static, host::ColliderShape::Box, {14.18f, 20}};
    right.clips.push_back(moveClip("wall1", {-2, 0, 0}));
    host::Object& rightWall = g.create(right);
    rightWall.add<wall1Animation>();
    const host::Ref wall1 = rightWall.ref();
    host::ObjectDef left = shape("wall2", {-15.34f, 0, 10}, {13.98f, 20}, kWhite);
    left.body = host::BodyDef{host::BodyType::Static, host::ColliderShape::Box, {13.98f, 20}};
    left.clips.push_back(moveClip("wall2", {2, 0, 0}));
    host::Object& leftWall = g.create(left);
    leftWall.add<Wall2Animation>();
    const host::Ref wall2 = leftWall.ref();
    host::ObjectDef cube = shape("player", {0, 5.5f, 10}, {1, 1}, kGold, host::ShapeKind::Rect, Look::Cube);
    cube.parent = pol;
    cube.tag = "Player";
    cube.body = host::BodyDef{host::BodyType::Kinematic, host::ColliderShape::Box, {1, 1}};
    host::Object& playerCube = g.create(cube);
    wearChosenSkin(playerCube);
    const host::Ref player = playerCube.ref();

    // Spikes on the walls' inner faces, pointing into the arena: those on the
    // left wall slide out with it, those on the right only follow theirs.
    for (int k = 0; k < 8; ++k) {
        const bool first = k < 4;
        const float y = -3 + 2 * static_cast<float>(k % 4);
        host::ObjectDef d = shape(k == 0 ? "Spike" : "Spike#" + std::to_string(k + 1), {first ? -8.05f : 8.05f, y, 9},
                                  {0.5f, 0.6f}, kWallSpike, host::ShapeKind::Triangle);
        d.rotation = first ? -90.0f : 90.0f;
        Spike& sp = g.create(d).add<Spike>();
        sp.player = player;
        sp.spike = first ? 1 : 2;
        if (first) {
            sp.wall1 = wall2;
            sp.r = 7.29f;
        } else {
            sp.wall2 = wall1;
            sp.r1 = 7.39f;
        }
    }

    // The big barrier, 11 units above the floor from wall face to wall face;
    // its child draws it and plays its ending.
    host::ObjectDef big = hidden(holder("barier", {0, kFloorTop + 6, 15}));
    big.tag = "Barier";
    big.body = host::BodyDef{host::BodyType::Kinematic, host::ColliderShape::Box, {16.7f, 0.4f}};
    const host::Ref barier = g.create(big).ref();
    host::ObjectDef bigBar = shape("BigBarierAnimation", {0, 0, 0}, {16.7f, 0.4f}, kBarrier);
    bigBar.parent = barier;
    bigBar.clips.push_back(
        host::Clip{"BigBarier", 1, {}, {{0, {1, 1, 1}}, {2, {0.2f, 1, 1}}}, {{0, kBarrier.a}, {2, 0}}});
    g.create(bigBar).add<BigBarierAnimation>();

    // The small barrier, parked out of sight and transparent until a barrier
    // bomb is caught. It stays shown: a hidden object gets no physics ticks.
    host::ObjectDef small =
        shape("Barier", {0, -20, 0}, {1.4f, 1.4f}, {1, 1, 1, 0}, host::ShapeKind::Rect, Look::Shield);
    small.tag = "Barier";
    small.body = host::BodyDef{host::BodyType::Kinematic, host::ColliderShape::Box, {1.4f, 1.4f}};
    host::Object& smallBarier = g.create(small);
    smallBarier.add<Barier>().player = player;
    host::ObjectDef trail = effect("BarierParticle", {0, 0, 0}, kBlue, 1);
    trail.parent = smallBarier.ref();
    g.create(trail).add<BarierParticle>();

    // Hearts row: three hearts with their slots, and the panel behind them.
    std::vector<host::Ref> hearts;
    for (int k = 0; k < 3; ++k) {
        const float x = -3.3f + static_cast<float>(k);
        hearts.push_back(
            g.create(shape("hearts[" + std::to_string(2 * k) + "]", {x, 0.22f, 54}, {0.5f, 0.5f}, kRed,
                           host::ShapeKind::Circle, Look::Heart))
                .ref());
        hearts.push_back(g.create(shape("hearts[" + std::to_string(2 * k + 1) + "]", {x, 0.22f, 54.2f},
                                        {0.66f, 0.66f}, {1, 1, 1, 0.6f}, host::ShapeKind::Frame,
                                        Look::HeartSlot))
                             .ref());
    }
    hearts.push_back(g.create(shape("hearts[6]", {-3.3f, 0.22f, 54.6f}, {0.91f, 0.5f}, {0.2f, 0.2f, 0.3f, 0.8f},
                                   host::ShapeKind::Rect, Look::HeartPanel))
                         .ref());
    const host::Ref ps1 = g.create(hidden(effect("ps1", {-1.5f, 1.2f, 50}, kGold, 2))).ref();
    const host::Ref plusText = g.create(hidden(holder("plusText", {-1, 1}, host::Space::Screen))).ref();
    host::ObjectDef plusLabel = label("plusTextic", {0, 0}, "", 0.5f, kGold);
    plusLabel.parent = plusText;
    const host::Ref plusTextic = g.create(plusLabel).ref();
    TapCube& row = g.create(holder("TapCube", {-3.3f, 0.22f, 54})).add<TapCube>();
    row.hearts = hearts;
    row.ps1 = ps1;
    row.plusText = plusText;
    row.plusTextic = plusTextic;

    // Score, captions and the tutorial.
    const host::Ref scorText = g.create(holder("scorText", {0, 4.3f}, host::Space::Screen)).ref();
    host::ObjectDef scoreLabel = label("scoreText", {0, 0}, "", 0.7f);
    scoreLabel.text->pops = true;
    scoreLabel.parent = scorText;
    const host::Ref scoreText = g.create(scoreLabel).ref();
    const host::Ref levText = g.create(holder("levText", {0, 1.8f}, host::Space::Screen)).ref();
    host::ObjectDef levelLabel = label("levelText", {0, 0}, "", 1.0f);
    levelLabel.parent = levText;
    const host::Ref levelText = g.create(levelLabel).ref();
    const host::Ref completeText =
        g.create(hidden(label("completeText", {0, 1.8f}, "Level complete", 0.8f, kGold))).ref();
    std::vector<host::Ref> pages;
    for (int k = 0; k < 4; ++k) {
        const host::Ref page =
            g.create(hidden(panel("partsOfTeach[" + std::to_string(k) + "]", {0, 2.6f}, {16.5f, 1.3f})))
                .ref();
        g.create(caption("pageNumber[" + std::to_string(k) + "]", page, std::to_string(k + 1) + " / 4", 0.3f))
            .setLocalPosition({7.5f, -0.3f, 0});  // inside the page's rim at the smallest text size
        pages.push_back(page);
    }
    // The text comes after the pages, so it is drawn on top of them.
    const host::Ref teachText = g.create(hidden(holder("teachText", {0, 2.6f}, host::Space::Screen))).ref();
    host::ObjectDef teachLabel = label("tecText", {0, 0}, "", 0.34f);
    teachLabel.parent = teachText;
    // Broken into lines short of the page's number at its right.
    teachLabel.text->wrap = 13.6f;
    const host::Ref tecText = g.create(teachLabel).ref();

    // Slow time: the draining bar and its script.
    host::ObjectDef bar;
    bar.name = "timePanel";
    bar.space = host::Space::Screen;
    bar.position = {0, 3.5f, 0};
    bar.fill = host::FillDef{{6, 0.3f}, kPurple, 1};
    bar.shown = false;
    const host::Ref timePanel = g.create(bar).ref();
    g.create(holder("TimePanelAnimation", {}, host::Space::Screen)).add<TimePanelAnimation>().timePanel = timePanel;

    // The director and the cube's drag share one object that covers the arena.
    host::ObjectDef arena = holder("SpawnBombs", {0, 0, 30});
    arena.pointerArea = Vec2{17.8f, 10};
    host::Object& director = g.create(arena);
    PlayerMovingCube& mover = director.add<PlayerMovingCube>();
    mover.player = player;
    mover.wall1 = wall1;
    mover.wall2 = wall2;
    SpawnBombs& sb = director.add<SpawnBombs>();
    sb.bombs = {bombTemplate<RedBomb>(g, "RedBomb", "", kRed, Look::Bomb),
                bombTemplate<MedicalBomb>(g, "MedicalBomb", "MedicBomb", kGreen, Look::MedicBomb),
                bombTemplate<MoneyBomb>(g, "MoneyBomb", "", kGold, Look::MoneyBomb),
                bombTemplate<BarierBomb>(g, "BarierBomb", "", kBlue, Look::BarrierBomb),
                bombTemplate<TimeBomb>(g, "TimeBomb", "TimeBomb", kPurple, Look::TimeBomb, timePanel)};
    // The changer drops the director's good bombs, so both sources count as one template each.
    changer.bombs = {sb.bombs[1], sb.bombs[2], sb.bombs[3], sb.bombs[4]};
    sb.scoreText = scoreText;
    sb.levelText = levelText;
    sb.levText = levText;
    sb.completeText = completeText;
    sb.partsOfTeach = pages;
    sb.teachText = teachText;
    sb.scorText = scorText;
    sb.tecText = tecText;
    sb.textstForTeah = tutorialTexts();

    // Pause: the button, its panel, resume and home.
    const PausePanel pausePanel = makePausePanel(g);
    // The lose menu shows the score while playing and the pause button hides
    // it while paused: the pause button's frame hook must come after the menu's.
    host::Object& loseMenu = g.create(holder("LoseMenu", {}, host::Space::Screen));
    loseMenu.add<LoseMenu>();
    PauseButton& pb = makePauseButton(g, pausePanel);
    pb.scoreText = scoreText;

    // The other two booster buttons, before the lose panel (which, drawn
    // after them, stays in front where they would overlap).
    const BoosterButton bigButton = boosterButton(g, "BigBarierButton", -6.5f, "xBariersText");
    picture(g, "bigBarierBar", bigButton.square, {0, 0.2f}, {0.9f, 0.16f}, kBarrier);
    picture(g, "bigBarierCube", bigButton.square, {0, -0.12f}, {0.26f, 0.26f}, kGold);
    BigBarierButton& bb = bigButton.button.add<BigBarierButton>();
    bb.square = bigButton.square;
    bb.xBariersText = bigButton.count;
    bb.barier = barier;
    bb.pol = pol;
    const BoosterButton scaleButton = boosterButton(g, "SCalingButton", -5.1f, "xScalings");
    picture(g, "scalingBig", scaleButton.square, {0, 0.08f}, {0.62f, 0.62f}, kGold, host::ShapeKind::Frame);
    picture(g, "scalingSmall", scaleButton.square, {0, 0.08f}, {0.34f, 0.34f}, kGold);
    SCalingButton& sc = scaleButton.button.add<SCalingButton>();
    sc.square = scaleButton.square;
    sc.xScalings = scaleButton.count;
    sc.player = player;

    // The lose menu.
    // The panel takes the presses that miss its buttons, so nothing under it
    // (a pause panel left shown by a pause just before the loss) is reached.
    host::ObjectDef losePanel = hidden(dialog("loseTable", {0, 0}, {9, 7.4f}));
    losePanel.pointerArea = Vec2{9, 7.4f};
    const host::Ref loseTable = g.create(losePanel).ref();
    auto line = [&](const std::string& holderName, const std::string& textName, float y, host::Color color) {
        const host::Ref h = g.create(hidden(holder(holderName, {0, y}, host::Space::Screen))).ref();
        host::ObjectDef t = label(textName, {0, 0}, "", 0.5f, color);
        t.parent = h;
        return std::pair{h, g.create(t).ref()};
    };
    const auto [loseScore, scoreTxt] = line("loseScore", "scoreTxt", 2.6f, kWhite);
    const auto [highscore, highScoreText] = line("highscore", "highScoreText", 1.8f, kWhite);
    const auto [money, moneyAfterLose] = line("money", "moneyAfterLose", 1.0f, kGold);
    const auto [attemps, atText] = line("attemps", "atText", 0.2f, kWhite);
    const auto [admontext, wtchAdMOnText] = line("admontext", "wtchAdMOnText", -0.7f, kGold);
    host::Object& play = g.create(hidden(button("ButtonPlay", {-2.8f, -2.4f}, {2.5f, 1})));
    play.add<ButtonPlay>();
    g.create(caption("playCaption", play.ref(), "Play"));
    host::Object& shop = g.create(hidden(button("ShopButtonMainMenu", {0, -2.4f}, {2.5f, 1})));
    shop.add<ShopButtonMainMenu>();
    g.create(caption("shopCaption", shop.ref(), "Shop"));
    host::Object& watch = g.create(hidden(button("WatchAddButton", {2.8f, -2.4f}, {2.5f, 1}, {0.2f, 0.45f, 0.25f, 1})));
    watch.add<WatchAddButton>();
    g.create(caption("watchCaption", watch.ref(), "Watch ad"));
    LoseMenu& lm = *loseMenu.script<LoseMenu>();
    lm.scoreText = scoreText;
    lm.pauseButton = pb.object().ref();
    lm.loseTable = loseTable;
    lm.loseScore = loseScore;
    lm.highscore = highscore;
    lm.money = money;
    lm.playbut = play.ref();
    lm.shopbut = shop.ref();
    lm.wtchadbut = watch.ref();
    lm.admontext = admontext;
    lm.scoreTxt = scoreTxt;
    lm.highScoreText = highScoreText;
    lm.moneyAfterLose = moneyAfterLose;
    lm.timePanel = timePanel;
    lm.atText = atText;
    lm.wtchAdMOnText = wtchAdMOnText;
    lm.attemps = attemps;

    // The pause panel's settings, over everything.
    makeSettingsPanel(g, false);
}

}  // namespace game
