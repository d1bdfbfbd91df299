/*
 * Sets pageOfShop on press, before release requests the shop, because BuyButtonShop sells only
 * while it is 1.
 */
#include "menus/ShopButtonMainMenu.h"

#include "host/game.h"
#include "level/RedBomb.h"
#include "menus/ArrowButtonShop.h"
#include "menus/PressFeedback.h"

namespace game {

void ShopButtonMainMenu::onPointerPress() {
    pressFeedback(&object(), kMenuStep);
    ArrowButtonShop::pageOfShop = 1;
}

void ShopButtonMainMenu::onPointerRelease() {
    releaseFeedback(&object(), kMenuStep);
    RedBomb::lose = false;
    game().loadScene("Shop");
}

}  // namespace game
