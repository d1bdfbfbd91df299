#pragma once
// From the booster shop back to the main menu.
#include "menus/NavigationButton.h"

namespace game {

class ShopButton : public NavigationButton {
public:
    ShopButton() : NavigationButton({.scene = "MainMenu", .firstShopPage = true}) {}
};

}  // namespace game
