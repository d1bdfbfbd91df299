// The level scene "1lvl": the tutorial and the four bomb levels.
#include "scenes/LevelScene.h"

#include "arena/BarierParticle.h"
#include "arena/CameraShaking.h"
#include "arena/ChangeBombsButton.h"
#include "arena/DeathParticle.h"
#include "arena/MoneyParticle.h"
#include "arena/ParticleMediacl.h"
#include "arena/ParticleRed.h"
#include "arena/ParticleRed2.h"
#include "arena/ParticleTimeBomb.h"
#include "arena/TimeBomb.h"
#include "arena/TimePanelAnimation.h"
#include "level/BarierBomb.h"
#include "level/MedicalBomb.h"
#include "level/MoneyBomb.h"
#include "level/PauseButton.h"
#include "level/PlayerMovingCube.h"
#include "level/RedBomb.h"
#include "level/ResumeButton.h"
#include "level/SpawnBombs.h"
#include "level/TapCube.h"
#include "menus/ButtonHome.h"
#include "menus/ButtonPlay.h"
#include "menus/LoseMenu.h"
#include "menus/ShopButtonMainMenu.h"
#include "menus/WatchAddButton.h"
#include "profile/SaveInformation.h"
#include "scenes/Build.h"
#include "scenes/SkinMaterials.h"

namespace game {

using namespace build;
using host::Vec2;
using host::Vec3;

namespace {

constexpr float kFloorTop = -3.5f;
constexpr float kBombDiameter = 0.6f;

const std::vector<std::string>& tutorialTexts() {
    static const std::vector<std::string> texts{
        "Drag the cube left and right along the floor.",
        "Every red bomb that lands scores a point. A red bomb that hits the cube costs a heart.",
        "Catch the special bombs: they heal, pay money, raise a barrier or slow time down.",
        "Red walls and the edges of the arena are deadly. Tap to play!",
    };
    return texts;
}

host::ObjectDef bombDef(const std::string& tag, host::Vec3 pos, host::Color color) {
    host::ObjectDef d = shape("", pos, {kBombDiameter, kBombDiameter}, color, host::ShapeKind::Circle);
    d.tag = tag;
    d.body = host::BodyDef{host::BodyType::Dynamic, host::ColliderShape::Circle, {kBombDiameter, kBombDiameter}};
    return d;
}

// One bomb template: its look, tag and script.
template <class S>
host::TemplateId bombTemplate(host::Game& g, const std::string& name, const std::string& tag, host::Color color,
                              host::Ref timePanel = {}) {
    return g.addTemplate({name, [tag, color, timePanel](host::Game& game, Vec3 pos) -> host::Object& {
                              host::Object& o = game.create(bombDef(tag, pos, color));
                              S& s = o.add<S>();
                              if constexpr (std::is_same_v<S, TimeBomb>) s.timePanel = timePanel;
                              return o;
                          }});
}

}  // namespace

void buildLevelScene(host::Game& g) {
    // Camera, profile and the flags that must be settled before the level starts.
    host::ObjectDef cam = holder("CameraShaking", {0, 0, -10});
    cam.camera = host::CameraDef{5};
    g.create(cam).add<CameraShaking>();
    g.create(holder("SaveInformation")).add<SaveInformation>();
    g.create(holder("ChangeBombsButton", {-7.9f, -4.4f}, host::Space::Screen)).add<ChangeBombsButton>();

    // Effect holders.
    g.create(effect("ParticleRed", {-4, kFloorTop, 5}, kRed)).add<ParticleRed>();
    g.create(effect("ParticleRed2", {4, kFloorTop, 5}, kRed)).add<ParticleRed2>();
    g.create(effect("ParticleMediacl", {-2.3f, 0.22f, 5}, kGreen, 4)).add<ParticleMediacl>();
    g.create(effect("MoneyParticle", {0, 1, 5}, kGold, 5)).add<MoneyParticle>();
    g.create(effect("ParticleTimeBomb", {0, 3.8f, 5}, kPurple, 4)).add<ParticleTimeBomb>();
    g.create(effect("DeathParticle", {0, kFloorTop + 0.5f, 5}, kRed, 5)).add<DeathParticle>();
    g.create(effect("BarierParticle", {0, kFloorTop + 1.5f, 5}, kBlue, 1)).add<BarierParticle>();

    // The arena: floor, side walls and the cube.
    host::ObjectDef floor = shape("pol", {0, kFloorTop - 0.75f, 10}, {40, 1.5f}, kFloor);
    floor.tag = "Ground";
    floor.body = host::BodyDef{host::BodyType::Static, host::ColliderShape::Box, {40, 1.5f}};
    g.create(floor);
    // The walls' inner faces stand at ±8.35, just outside the cube's bounds ±7.84 (half a cube wide).
    host::ObjectDef right = shape("wall1", {15.44f, 0, 10}, {14.18f, 20}, kWhite);
    right.body = host::BodyDef{host::BodyType::Static, host::ColliderShape::Box, {14.18f, 20}};
    const host::Ref wall1 = g.create(right).ref();
    host::ObjectDef left = shape("wall2", {-15.34f, 0, 10}, {13.98f, 20}, kWhite);
    left.body = host::BodyDef{host::BodyType::Static, host::ColliderShape::Box, {13.98f, 20}};
    const host::Ref wall2 = g.create(left).ref();
    host::ObjectDef cube = shape("player", {0, kFloorTop + 0.5f, 20}, {1, 1}, kGold);
    cube.tag = "Player";
    cube.body = host::BodyDef{host::BodyType::Kinematic, host::ColliderShape::Box, {1, 1}};
    host::Object& playerCube = g.create(cube);
    wearChosenSkin(playerCube);
    const host::Ref player = playerCube.ref();

    // Hearts row: three hearts with their slots, and the panel behind them.
    std::vector<host::Ref> hearts;
    for (int k = 0; k < 3; ++k) {
        const float x = -3.3f + static_cast<float>(k);
        hearts.push_back(
            g.create(shape("hearts[" + std::to_string(2 * k) + "]", {x, 0.22f, 54}, {0.5f, 0.5f}, kRed,
                           host::ShapeKind::Circle))
                .ref());
        hearts.push_back(g.create(shape("hearts[" + std::to_string(2 * k + 1) + "]", {x, 0.22f, 54.2f},
                                        {0.66f, 0.66f}, {1, 1, 1, 0.6f}, host::ShapeKind::Frame))
                             .ref());
    }
    hearts.push_back(g.create(shape("hearts[6]", {-3.3f, 0.22f, 54.6f}, {0.91f, 0.5f}, {0.2f, 0.2f, 0.3f, 0.8f})).ref());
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
            .setLocalPosition({7.6f, -0.45f, 0});
        pages.push_back(page);
    }
    // The text comes after the pages, so it is drawn on top of them.
    const host::Ref teachText = g.create(hidden(holder("teachText", {0, 2.6f}, host::Space::Screen))).ref();
    host::ObjectDef teachLabel = label("tecText", {0, 0}, "", 0.34f);
    teachLabel.parent = teachText;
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
    sb.bombs = {bombTemplate<RedBomb>(g, "RedBomb", "", kRed),
                bombTemplate<MedicalBomb>(g, "MedicalBomb", "MedicBomb", kGreen),
                bombTemplate<MoneyBomb>(g, "MoneyBomb", "", kGold),
                bombTemplate<BarierBomb>(g, "BarierBomb", "", kBlue),
                bombTemplate<TimeBomb>(g, "TimeBomb", "TimeBomb", kPurple, timePanel)};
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
    const host::Ref pauseTable = g.create(hidden(panel("pauseTable", {0, 0}, {7, 5}))).ref();
    const host::Ref pauseText = g.create(hidden(label("pauseText", {0, 1.4f}, "Pause", 0.9f))).ref();
    host::Object& resume = g.create(hidden(button("ResumeButton", {0, 0}, {3.2f, 0.9f})));
    resume.add<ResumeButton>();
    g.create(caption("resumeCaption", resume.ref(), "Resume"));
    host::Object& home = g.create(hidden(button("ButtonHome", {0, -1.2f}, {3.2f, 0.9f})));
    home.add<ButtonHome>();
    g.create(caption("homeCaption", home.ref(), "Home"));
    // The lose menu shows the score while playing and the pause button hides
    // it while paused: the pause button's frame hook must come after the menu's.
    host::Object& loseMenu = g.create(holder("LoseMenu", {}, host::Space::Screen));
    loseMenu.add<LoseMenu>();
    host::Object& pauseButton = g.create(button("PauseButton", {7.8f, 4.4f}, {0.9f, 0.9f}));
    g.create(caption("pauseCaption", pauseButton.ref(), "II", 0.45f));
    PauseButton& pb = pauseButton.add<PauseButton>();
    pb.pauseTable = pauseTable;
    pb.resumeButton = resume.ref();
    pb.homeButton = home.ref();
    pb.pauseText = pauseText;
    pb.scoreText = scoreText;

    // The lose menu.
    // The panel takes the presses that miss its buttons, so nothing under it
    // (a pause panel left shown by a pause just before the loss) is reached.
    host::ObjectDef losePanel = hidden(panel("loseTable", {0, 0}, {9, 7.4f}));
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
    lm.pauseButton = pauseButton.ref();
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
}

}  // namespace game
