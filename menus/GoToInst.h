#pragma once
// Opens the maker's social-media page in the browser, at the press, with no feedback.
#include "menus/NavigationButton.h"
#include "profile/settings.h"

namespace game {

class GoToInst : public NavigationButton {
public:
    GoToInst()
        : NavigationButton(
              {.address = settings::kSocialPageUrl, .feedback = Feedback::None, .onPress = true, .clearsLoss = false}) {}
};

}  // namespace game
