#pragma once
// The main menu's play button: shows the stored high score and money, and
// starts the bomb levels at the stored level.
#include "menus/NavigationButton.h"

namespace game {

class PlayButtonMainMenu : public NavigationButton {
public:
    PlayButtonMainMenu() : NavigationButton({.scene = "1lvl", .step = host::kMenuStep}) {}

    host::Ref highScoreText;  // text element
    host::Ref moneyText;      // text element

    void needs(host::Needs& n) const override;
    void onFrame() override;
};

}  // namespace game
