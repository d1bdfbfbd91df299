#pragma once
// The scenes around the level: the start scene, the main menu, the
// information page and the two shops.
#include "host/game.h"

namespace game {

void buildIntro(host::Game& g);
void buildMainMenu(host::Game& g);
void buildInformation(host::Game& g);
void buildShop(host::Game& g);
void buildCustomShop(host::Game& g);

// Parts the menu scenes share: a scene that runs on the clock (a loss froze
// time just before the way here), its camera, and the back button of the
// shops and the information page.
void startMenuScene(host::Game& g);
void addBackButton(host::Game& g);

}  // namespace game
