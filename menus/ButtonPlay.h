#pragma once
// Plays the saved level again.
#include "menus/NavigationButton.h"

namespace game {

class ButtonPlay : public NavigationButton {
public:
    ButtonPlay() : NavigationButton({.scene = "1lvl"}) {}
};

}  // namespace game
