/*
 * Passes x on unrounded, because BuyButtonShop recognises a good by exact equality with it.
 */
#include "menus/BuyBox.h"

#include "host/game.h"

namespace game {

void BuyBox::needs(host::Needs& n) const { n("selectBox", selectBox); }

void BuyBox::onPointerPress() {
    if (host::Object* box = find(selectBox)) box->setPosition({x, y, kBoxDepth});
}

}  // namespace game
