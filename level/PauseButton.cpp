#include "level/PauseButton.h"

#include "menus/PressFeedback.h"

namespace game {

void PauseButton::onStart() {
    setShown(pauseTable, false);
    setShown(resumeButton, false);
    setShown(homeButton, false);
    setShown(pauseText, false);
    setShown(settingsButton, false);
    setShown(scoreText, true);
    pause = false;
    i = 0;
}

void PauseButton::onPointerPress() {
    pressFeedback(&object(), kSmallStep);
    if (i == 0) {
        pause = true;
        i = 1;
    }
}

void PauseButton::onPointerRelease() { releaseFeedback(&object(), kSmallStep); }

void PauseButton::onFrame() {
    setShown(pauseTable, pause);
    setShown(resumeButton, pause);
    setShown(homeButton, pause);
    setShown(pauseText, pause);
    setShown(settingsButton, pause);
    setShown(scoreText, !pause);
}

}  // namespace game
