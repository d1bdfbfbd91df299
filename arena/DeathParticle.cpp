/*
 * Publishes its object statically; Spike emits its 200-particle burst there.
 */
#include "arena/DeathParticle.h"

namespace game {

void DeathParticle::onStart() { psDeath = object().ref(); }

}  // namespace game
