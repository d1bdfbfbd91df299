/*
 * Publishes its object statically; TimeBomb emits 80 particles there when caught.
 */
#include "arena/ParticleTimeBomb.h"

namespace game {

void ParticleTimeBomb::onStart() { psTime = object().ref(); }

}  // namespace game
