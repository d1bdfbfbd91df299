#pragma once
// Plays the bomb levels again from level 1.
#include "menus/NavigationButton.h"

namespace game {

class PalybUT : public NavigationButton {
public:
    PalybUT() : NavigationButton({.scene = "1lvl", .fromLevelOne = true}) {}
};

}  // namespace game
