/*
 * Stores its object's reference statically, so no instance is needed.
 */
#include "arena/ParticleRed.h"

namespace game {

void ParticleRed::onStart() { ps = object().ref(); }

}  // namespace game
