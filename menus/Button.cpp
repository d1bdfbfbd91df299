/*
 * Press and release pass the host the same step, and nothing else happens.
 */
#include "menus/Button.h"

#include "host/press.h"

namespace game {

void Button::onPointerPress() {
    host::pressFeedback(&object(), host::kSmallStep);
}

void Button::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
}

}  // namespace game
