/*
 * Keeps its object's handle class-wide, where BuyButtonShop::book() finds it.
 */
#include "menus/BuyParticle.h"

namespace game {

void BuyParticle::onStart() { psBuy = object().ref(); }

}  // namespace game
