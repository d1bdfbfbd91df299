/*
 * Play resumes on release, not on press: normal time returns and the pause state is cleared.
 */
#include "level/ResumeButton.h"

#include "host/game.h"
#include "level/PauseButton.h"
#include "menus/PressFeedback.h"

namespace game {

void ResumeButton::onPointerPress() { pressFeedback(&object(), kSmallStep); }

void ResumeButton::onPointerRelease() {
    releaseFeedback(&object(), kSmallStep);
    game().setTimeScale(1);
    // Left at 1, this would make the next pause press do nothing.
    PauseButton::i = 0;
    PauseButton::pause = false;
}

}  // namespace game
