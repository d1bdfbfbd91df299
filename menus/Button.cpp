/*
 * Gives a button its press and release feedback, with the same step both ways, and no other
 * action.
 */
#include "menus/Button.h"

#include "menus/PressFeedback.h"

namespace game {

void Button::onPointerPress() {
    pressFeedback(&object(), kSmallStep);
}

void Button::onPointerRelease() {
    releaseFeedback(&object(), kSmallStep);
}

}  // namespace game
