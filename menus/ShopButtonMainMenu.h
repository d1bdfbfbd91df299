#pragma once
// Opens the booster shop on its first page.
#include "menus/NavigationButton.h"

namespace game {

class ShopButtonMainMenu : public NavigationButton {
public:
    ShopButtonMainMenu() : NavigationButton({.scene = "Shop", .step = host::kMenuStep, .firstShopPage = true}) {}
};

}  // namespace game
