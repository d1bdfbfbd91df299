#pragma once
// A button that opens a scene or a web page: its press feedback, what it sets
// back before it goes and whether it acts on press or on release are data,
// given by each button's class (ButtonPlay, ShopButton, InformMenuBut, ...).
#include <array>
#include <string>
#include <utility>

#include "host/press.h"
#include "host/script.h"

namespace game {

class NavigationButton : public host::Script {
public:
    // How the button answers a finger before it acts.
    enum class Feedback {
        Step,    // grows by `step` on press and shrinks back (the third scale component becomes 1)
        Shrink,  // shrinks by `step` on press and grows back, keeping its third scale component
        Slide,   // its two `pieces` slide left on press and back on release
        None,
    };
    struct Plan {
        std::string scene{};            // the scene it opens
        std::string address{};          // or the web page it opens
        Feedback feedback = Feedback::Step;
        float step = host::kSmallStep;  // the feedback's size
        std::array<host::Ref, 2> pieces{};
        bool onPress = false;           // acts on the press rather than the release
        bool clearsLoss = true;         // the run's loss flag is cleared first
        bool firstShopPage = false;     // a press puts the booster shop back on its first page
        bool fromLevelOne = false;      // the bomb levels start again at level 1
        bool timeRuns = false;          // time runs at its normal speed again
    };

    NavigationButton() = default;
    explicit NavigationButton(Plan plan) : plan_(std::move(plan)) {}

    void onPointerPress() override;
    void onPointerRelease() override;

protected:
    // The plan at the moment of a press or release: a button whose public
    // fields a scene sets (InformMenuBut's size and scene) makes it from them.
    virtual Plan plan() const { return plan_; }

private:
    void feedback(const Plan& p, bool pressed);
    void act(const Plan& p);

    Plan plan_;
};

}  // namespace game
