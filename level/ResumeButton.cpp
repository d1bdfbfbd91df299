/*
 * Ends the pause on release, not on press: time returns to full speed and PauseButton's shared
 * pause state is reset.
 */
#include "level/ResumeButton.h"

#include "host/game.h"
#include "host/press.h"
#include "level/PauseButton.h"

namespace game {

void ResumeButton::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void ResumeButton::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    game().setTimeScale(1);
    PauseButton::i = 0;
    PauseButton::pause = false;
}

}  // namespace game
