/*
 * Keeps its object's reference in a static, reachable without an instance.
 */
#include "arena/MoneyParticle.h"

namespace game {

void MoneyParticle::onStart() { psMoney = object().ref(); }

}  // namespace game
