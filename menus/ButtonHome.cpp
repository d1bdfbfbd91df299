#include "menus/ButtonHome.h"

#include "host/game.h"
#include "menus/PressFeedback.h"

namespace game {

void ButtonHome::onPointerPress() {
    pressFeedback(&object(), kSmallStep);
}

void ButtonHome::onPointerRelease() {
    releaseFeedback(&object(), kSmallStep);
    GoHome(game());
}

void ButtonHome::GoHome(host::Game& game) {
    game.setTimeScale(1);
    game.loadScene("MainMenu");
}

}  // namespace game
