/*
 * A press raises a class-wide flag, and each frame copies it to the panel's parts and, inverted,
 * to the score.
 */
#include "level/PauseButton.h"

#include "host/press.h"

namespace game {

void PauseButton::onStart() {
    setShown(pauseTable, false);
    setShown(resumeButton, false);
    setShown(homeButton, false);
    setShown(pauseText, false);
    setShown(settingsButton, false);
    setShown(scoreText, true);
    // Statics outlast the object, so without this reset a later start could begin paused.
    pause = false;
    i = 0;
}

void PauseButton::onPointerPress() {
    host::pressFeedback(&object(), host::kSmallStep);
    // Only a press with i at 0 counts, so a second one does not unpause.
    if (i == 0) {
        pause = true;
        i = 1;
    }
}

void PauseButton::onPointerRelease() { host::releaseFeedback(&object(), host::kSmallStep); }

void PauseButton::onFrame() {
    setShown(pauseTable, pause);
    setShown(resumeButton, pause);
    setShown(homeButton, pause);
    setShown(pauseText, pause);
    setShown(settingsButton, pause);
    setShown(scoreText, !pause);
}

}  // namespace game
