#pragma once
// Opens the skin shop.
#include "menus/NavigationButton.h"

namespace game {

class CustomButtonMainMenu : public NavigationButton {
public:
    CustomButtonMainMenu() : NavigationButton({.scene = "CustomShop", .step = host::kMenuStep}) {}
};

}  // namespace game
