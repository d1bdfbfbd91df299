/*
 * Keeps its object's handle class-wide, where setShopListState() looks it up.
 */
#include "menus/ShopList.h"

namespace game {

void ShopList::onStart() { anim = object().ref(); }

}  // namespace game
