/*
 * Moves the shop list from page 1 to page 2: state 2 during the slide, then state 3 once Stop1To2
 * falls due. The page number is shared with ArrowButtonShop.
 */
#include "menus/ArrowButtonRight.h"

#include "menus/ArrowButtonShop.h"
#include "menus/ShopPages.h"

namespace game {

void ArrowButtonRight::needs(host::Needs& n) const {
    n("arrowLeft", arrowLeft);
    n("notEnoughText", notEnoughText);
}

void ArrowButtonRight::onFrame() { setShown(arrowLeft, ArrowButtonShop::pageOfShop != 1); }

void ArrowButtonRight::onPointerPress() {
    if (ArrowButtonShop::pageOfShop != 1) return;
    setShopListState(game(), 2);
    after(kPageSlideSeconds, &ArrowButtonRight::Stop1To2);
    // Set before the slide ends, so a second press meanwhile is ignored.
    ArrowButtonShop::pageOfShop = 2;
    setShown(notEnoughText, false);
}

void ArrowButtonRight::Stop1To2() { setShopListState(game(), 3); }

}  // namespace game
