/*
 * The shared page becomes 1 on the press already, so it is in place before the release asks for
 * the shop scene.
 */
#include "menus/ShopButtonMainMenu.h"

#include "host/game.h"
#include "host/press.h"
#include "level/RedBomb.h"
#include "menus/ArrowButtonShop.h"

namespace game {

void ShopButtonMainMenu::onPointerPress() {
    host::pressFeedback(&object(), host::kMenuStep);
    ArrowButtonShop::pageOfShop = 1;
}

void ShopButtonMainMenu::onPointerRelease() {
    host::releaseFeedback(&object(), host::kMenuStep);
    RedBomb::lose = false;
    game().loadScene("Shop");
}

}  // namespace game
