#pragma once
// The settings panel's objects: the gear that opens it and the panel itself,
// made after everything else of a scene so that it is drawn over it all.
#include "host/game.h"

namespace game {

// The gear button, 1.2 view units square, centred at `at`.
host::Object& makeSettingsButton(host::Game& g, host::Vec2 at);
// The shade, the panel and its switches; the main menu's also offers the tutorial again.
void makeSettingsPanel(host::Game& g, bool mainMenu);

}  // namespace game
