#include "scenes/Scenes.h"

#include "menus/ButtonHome.h"
#include "scenes/Build.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScenes.h"

namespace game {

using namespace build;

std::vector<host::SceneDef> scenes() {
    return {
        {"Intro", buildIntro},
        {"MainMenu", buildMainMenu},
        {"1lvl", buildLevelScene},
        {"Shop", buildShop},
        {"CustomShop", buildCustomShop},
        {"Information", buildInformation},
        {"Boss", [](host::Game& g) {
             g.create(label("title", {0, 2.5f}, "Boss", 1.0f));
             host::Object& home = g.create(button("ButtonHome", {0, -2.5f}, {3.5f, 1.0f}));
             home.add<ButtonHome>();
             g.create(caption("homeCaption", home.ref(), "Main menu"));
         }},
    };
}

std::string startScene() { return "Intro"; }

}  // namespace game
