/*
 * Moves the shop list back from page 2 to page 1, with state 4 during the slide and state 1 after
 * it, and holds the page number that both arrows test.
 */
#include "menus/ArrowButtonShop.h"

#include "menus/ShopPages.h"

namespace game {

void ArrowButtonShop::needs(host::Needs& n) const {
    n("arrowRight", arrowRight);
    n("notEnoughText", notEnoughText);
}

void ArrowButtonShop::onFrame() { setShown(arrowRight, pageOfShop == 1); }

void ArrowButtonShop::onPointerPress() {
    if (pageOfShop != 2) return;
    setShopListState(game(), 4);
    after(kPageSlideSeconds, &ArrowButtonShop::Stop2To1);
    pageOfShop = 1;
    setShown(notEnoughText, false);
}

void ArrowButtonShop::Stop2To1() { setShopListState(game(), 1); }

}  // namespace game
