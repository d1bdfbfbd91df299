#pragma once
// Opens a page scene (the information page by default); shrinks while pressed,
// keeping its third scale component.
#include <string>

#include "menus/NavigationButton.h"

namespace game {

class InformMenuBut : public NavigationButton {
public:
    float delta = 15;
    std::string name = "Information";

protected:
    Plan plan() const override {
        return {.scene = name, .feedback = Feedback::Shrink, .step = delta, .clearsLoss = false};
    }
};

}  // namespace game
