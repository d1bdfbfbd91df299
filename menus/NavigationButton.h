#pragma once
// A button that opens a scene: its press feedback, what it sets back before
// the scene loads and whether it acts on press or on release are data, given
// by each button's class (ButtonPlay, ShopButton, ...).
#include <string>
#include <utility>

#include "host/press.h"
#include "host/script.h"

namespace game {

class NavigationButton : public host::Script {
public:
    struct Plan {
        std::string scene;              // the scene it opens
        float step = host::kSmallStep;  // the press feedback's step
        bool clearsLoss = true;         // the run's loss flag is cleared first
        bool firstShopPage = false;     // a press puts the booster shop back on its first page
        bool fromLevelOne = false;      // the bomb levels start again at level 1
        bool timeRuns = false;          // time runs at its normal speed again
    };

    explicit NavigationButton(Plan plan) : plan_(std::move(plan)) {}

    void onPointerPress() override;
    void onPointerRelease() override;

private:
    Plan plan_;
};

}  // namespace game
