#include "scenes/Scenes.h"

#include "menus/ButtonPlay.h"
#include "menus/ShopButton.h"
#include "scenes/BossScene.h"
#include "scenes/Build.h"
#include "scenes/LevelScene.h"

namespace game {

using namespace build;

namespace {

// A scene with a title and one way on, until its own screen is built.
void titled(host::Game& g, const std::string& title, bool withPlay) {
    host::ObjectDef camera = holder("Camera", {0, 0, -10});
    camera.camera = host::CameraDef{5};
    g.create(camera);
    g.create(label("title", {0, 2.5f}, title, 1.0f));
    if (withPlay) {
        host::Object& play = g.create(button("ButtonPlay", {0, 0}, {3.5f, 1.2f}));
        play.add<ButtonPlay>();
        g.create(caption("playCaption", play.ref(), "Play", 0.55f));
    } else {
        host::Object& back = g.create(button("ShopButton", {0, -2.5f}, {3.5f, 1.0f}));
        back.add<ShopButton>();
        g.create(caption("backCaption", back.ref(), "Main menu"));
    }
}

}  // namespace

std::vector<host::SceneDef> scenes() {
    return {
        {"Intro", [](host::Game& g) { titled(g, "bombcube", true); }},
        {"MainMenu", [](host::Game& g) { titled(g, "bombcube", true); }},
        {"1lvl", buildLevelScene},
        {"Shop", [](host::Game& g) { titled(g, "Shop", false); }},
        {"CustomShop", [](host::Game& g) { titled(g, "Skins", false); }},
        {"Information", [](host::Game& g) { titled(g, "Information", false); }},
        {"Boss", buildBossScene},
    };
}

// The start scene and the main menu come with their own screens; until then
// the program opens the level scene.
std::string startScene() { return "1lvl"; }

}  // namespace game
