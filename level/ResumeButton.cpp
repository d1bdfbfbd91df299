#include "level/ResumeButton.h"

#include "host/game.h"
#include "level/PauseButton.h"
#include "host/press.h"

namespace game {

void ResumeButton::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void ResumeButton::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    game().setTimeScale(1);
    PauseButton::i = 0;
    PauseButton::pause = false;
}

}  // namespace game
