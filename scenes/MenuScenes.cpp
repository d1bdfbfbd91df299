// The start scene "Intro", the main menu "MainMenu" and the page "Information".
#include "scenes/MenuScenes.h"

#include "host/version.h"
#include "menus/BackButtonShop.h"
#include "menus/CustomButtonMainMenu.h"
#include "menus/GoToInst.h"
#include "menus/InformMenuBut.h"
#include "menus/PlayButtonMainMenu.h"
#include "menus/ShopButtonMainMenu.h"
#include "menus/SoundButton.h"
#include "menus/StartTapCube.h"
#include "menus/StartText.h"
#include "scenes/Build.h"
#include "scenes/SettingsScene.h"
#include "scenes/SkinMaterials.h"

namespace game {

using namespace build;
using host::Vec2;
using host::Vec3;

namespace {
constexpr host::Color kBlack{0, 0, 0, 1};
constexpr host::Color kDim{0.75f, 0.78f, 0.88f, 1};
constexpr host::Color kMenuButton{0.3f, 0.36f, 0.6f, 1};
constexpr host::Color kPlayButton{0.2f, 0.62f, 0.32f, 1};
}  // namespace

void startMenuScene(host::Game& g) {
    // The level director freezes time after a loss, and a menu left at time
    // scale 0 would never finish a delayed call or a slide.
    g.setTimeScale(1);
    host::ObjectDef camera = holder("Camera", {0, 0, -10});
    camera.camera = host::CameraDef{5};
    g.create(camera);
}

void addBackButton(host::Game& g) {
    host::ObjectDef area = holder("BackButtonShop", {-7.4f, 4.3f}, host::Space::Screen);
    area.pointerArea = Vec2{2.4f, 0.8f};
    host::Object& button = g.create(area);
    host::ObjectDef box = panel("backBox", {0, 0}, {2.4f, 0.8f}, kButton, Look::Button);
    box.parent = button.ref();
    host::ObjectDef text = caption("backBox1", button.ref(), "< Back");
    BackButtonShop& back = button.add<BackButtonShop>();
    back.backBox = g.create(box).ref();
    back.backBox1 = g.create(text).ref();
}

// Everything here lies in the arena, so that the cover, nearest the camera,
// is drawn over all of it as a plain shape in its own translucent colour,
// whatever the painter makes of large screen panels (the dialogs).
void buildIntro(host::Game& g) {
    startMenuScene(g);
    auto text = [](std::string name, Vec3 pos, std::string words, float size, host::Color color) {
        host::ObjectDef d = holder(std::move(name), pos);
        d.text = host::TextDef{std::move(words), size, color, host::Align::Center};
        return d;
    };
    g.create(text("title", {0, 3.2f, 1}, "bombcube", 1.3f, kGold));
    host::ObjectDef cube = shape("StartTapCube", {0, 0, 1}, {2.2f, 2.2f}, kGold, host::ShapeKind::Rect, Look::Cube);
    cube.pointerArea = Vec2{2.2f, 2.2f};
    StartTapCube& tap = g.create(cube).add<StartTapCube>();
    g.create(text("StartText", {0, -2.6f, 1}, "Tap the cube", 0.7f, kWhite)).add<StartText>();
    // No pointer area: the cube under it still takes the taps.
    tap.transCub = g.create(shape("transCub", {0, 0, -5}, {17.78f, 10}, kBlack)).ref();
}

void buildMainMenu(host::Game& g) {
    startMenuScene(g);
    g.create(label("title", {0, 4.0f}, "bombcube", 1.0f, kGold));
    const host::Ref highScoreText = g.create(label("highScoreText", {0, 3.0f}, "", 0.5f)).ref();
    const host::Ref moneyText = g.create(label("moneyText", {0, 2.35f}, "", 0.5f, kGold)).ref();

    host::ObjectDef cube = shape("player", {0, 0.8f, 0}, {1.4f, 1.4f}, kGold, host::ShapeKind::Rect, Look::Cube);
    wearChosenSkin(g.create(cube));

    host::Object& play = g.create(button("PlayButtonMainMenu", {0, -1.1f}, {4.2f, 1.3f}, kPlayButton));
    g.create(caption("playCaption", play.ref(), "Play", 0.65f));
    PlayButtonMainMenu& pb = play.add<PlayButtonMainMenu>();
    pb.highScoreText = highScoreText;
    pb.moneyText = moneyText;

    host::Object& shop = g.create(button("ShopButtonMainMenu", {-4.2f, -2.9f}, {3.4f, 1.0f}, kMenuButton));
    g.create(caption("shopCaption", shop.ref(), "Boosters"));
    shop.add<ShopButtonMainMenu>();
    host::Object& skins = g.create(button("CustomButtonMainMenu", {0, -2.9f}, {3.4f, 1.0f}, kMenuButton));
    g.create(caption("customCaption", skins.ref(), "Skins"));
    skins.add<CustomButtonMainMenu>();

    // Drawn at scale 100 from a shape a hundredth of its size, so that its
    // press (15 off the scale) shrinks it to 85 % rather than through zero.
    host::ObjectDef inform = panel("InformMenuBut", {4.2f, -2.9f}, {0.034f, 0.01f}, kMenuButton, Look::Button);
    inform.scale = {100, 100, 1};
    inform.pointerArea = Vec2{0.034f, 0.01f};
    host::Object& info = g.create(inform);
    host::ObjectDef infoCaption = caption("informCaption", info.ref(), "How to play");
    infoCaption.scale = {0.01f, 0.01f, 1};
    g.create(infoCaption);
    info.add<InformMenuBut>();

    // The speaker button: the sound off and on.
    host::Object& sound = g.create(button("SoundButton", {7.1f, 4.3f}, {3.0f, 0.9f}, kButton));
    sound.add<SoundButton>().caption = g.create(caption("soundCaption", sound.ref(), "")).ref();

    host::Object& page = g.create(button("GoToInst", {7.3f, -4.45f}, {2.6f, 0.6f}, kButton));
    g.create(caption("instCaption", page.ref(), "Maker's page", 0.3f));
    page.add<GoToInst>();

    // The gear at the top left, and its panel over everything.
    makeSettingsButton(g, {-8.0f, 4.2f});
    makeSettingsPanel(g, true);
}

void buildInformation(host::Game& g) {
    startMenuScene(g);
    addBackButton(g);
    g.create(label("title", {0, 4.3f}, "How to play", 0.8f, kGold));
    struct Line {
        float y;
        const char* text;
        host::Color color;
    };
    static constexpr Line lines[] = {
        {3.1f, "Bombs fall on the arena. Drag your cube left and right along the floor.", kWhite},
        {2.4f, "Every red bomb that lands scores a point; one that hits the cube costs a heart.", kWhite},
        {1.7f, "Catch the others: green heals, gold pays money, blue raises a barrier, purple slows time.", kWhite},
        {1.0f, "Red walls and the edges of the arena are deadly. Pass the score of a level to reach the next.", kWhite},
        {-0.1f, "Boosters, bought in the shop and used by tapping their buttons in the level:", kGold},
        {-0.8f, "Big barrier: a wide shield high over the floor for 7 seconds.", kDim},
        {-1.5f, "Changer: for 5 seconds a rain of other bombs replaces the level's own.", kDim},
        {-2.2f, "Scaling: the cube shrinks to 70 % for 3 seconds, a smaller target.", kDim},
        {-3.2f, "Extra hearts from the shop: every run starts with two or three.", kGold},
        {-4.0f, "Skins: pick a colour for your cube in the skin shop.", kDim},
    };
    int k = 0;
    for (const Line& l : lines) g.create(label("line[" + std::to_string(k++) + "]", {0, l.y}, l.text, 0.34f, l.color));
    // The boss, between the rules and the boosters.
    g.create(label("bossLine", {0, 0.43f}, "The boss: dodge its beams and bullets; tap as the marker crosses the bar's middle.",
                   0.34f, kWhite));
    g.create(label("version", {8.6f, -4.7f}, std::string("Version ") + host::kVersion, 0.34f, kDim, host::Align::Right));
}

}  // namespace game
