/*
 * Pairs each scene name with the function that builds it; the name startScene returns has to be
 * one from this table, spelt the same.
 */
#include "scenes/Scenes.h"

#include "scenes/BossScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScenes.h"

namespace game {

std::vector<host::SceneDef> scenes() {
    return {
        {"Intro", buildIntro},
        {"MainMenu", buildMainMenu},
        {"1lvl", buildLevelScene},
        {"Shop", buildShop},
        {"CustomShop", buildCustomShop},
        {"Information", buildInformation},
        {"Boss", buildBossScene},
    };
}

std::string startScene() { return "Intro"; }

}  // namespace game
