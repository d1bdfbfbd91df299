#pragma once
// The shop's back button: its two pieces slide on press, and the press already
// goes back to the main menu.
#include "menus/NavigationButton.h"

namespace game {

class BackButtonShop : public NavigationButton {
public:
    host::Ref backBox;
    host::Ref backBox1;

protected:
    Plan plan() const override {
        return {.scene = "MainMenu",
                .feedback = Feedback::Slide,
                .pieces = {backBox, backBox1},
                .onPress = true,
                .clearsLoss = false};
    }
};

}  // namespace game
