/*
 * Works out each frame what is visible from the shared page number, the list animator's state and
 * the box's position.
 */
#include "menus/ShopLook.h"

#include <algorithm>

#include "host/game.h"
#include "menus/ArrowButtonShop.h"
#include "menus/ShopEffects.h"

namespace game {

void ShopLook::needs(host::Needs& n) const {
    n("selectBox", selectBox);
    n("buyButton", buyButton);
}

void ShopLook::onStart() { onFrame(); }

void ShopLook::onFrame() {
    const bool pageOne = ArrowButtonShop::pageOfShop == 1;
    // Stays true when the list or its animator is not found, so that alone does not hide the box.
    bool resting = true;
    if (host::Object* list = find(ShopList::anim))
        if (host::Animator* a = list->animator()) resting = a->getInteger("rt") == 1;
    bool chosen = false;
    if (host::Object* box = find(selectBox)) {
        const float x = box->position().x;
        // Exactly, as the buy button recognises a good.
        chosen = std::find(goodsX.begin(), goodsX.end(), x) != goodsX.end();
    }
    // While the list slides back the page is already 1 but "rt" is 4, so the box waits for 1.
    setShown(selectBox, pageOne && resting && chosen);
    setShown(buyButton, pageOne);
}

}  // namespace game
