#include "menus/NavigationButton.h"

#include "host/game.h"
#include "host/prefs.h"
#include "level/RedBomb.h"
#include "menus/ArrowButtonShop.h"

namespace game {

void NavigationButton::onPointerPress() {
    host::pressFeedback(&object(), plan_.step);
    if (plan_.firstShopPage) ArrowButtonShop::pageOfShop = 1;
}

void NavigationButton::onPointerRelease() {
    host::releaseFeedback(&object(), plan_.step);
    if (plan_.clearsLoss) RedBomb::lose = false;
    if (plan_.fromLevelOne) prefs().set("Level", 1);
    if (plan_.timeRuns) game().setTimeScale(1);
    game().loadScene(plan_.scene);
}

}  // namespace game
