#include "menus/ButtonHome.h"

#include "host/game.h"
#include "host/press.h"

namespace game {

void ButtonHome::onPointerPress() {
    host::pressFeedback(&object(), host::kSmallStep);
}

void ButtonHome::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    GoHome(game());
}

void ButtonHome::GoHome(host::Game& game) {
    game.setTimeScale(1);
    game.loadScene("MainMenu");
}

}  // namespace game
