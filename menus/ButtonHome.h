#pragma once
// Back to the main menu, with time running again.
#include "menus/NavigationButton.h"

namespace game {

// The run's loss flag stays as it is.
class ButtonHome : public NavigationButton {
public:
    ButtonHome() : NavigationButton({.scene = "MainMenu", .clearsLoss = false, .timeRuns = true}) {}

    // What a release does: time runs again and the main menu loads.
    static void GoHome(host::Game& game);
};

}  // namespace game
