/*
 * Holds its object in ps2, a static separate from ParticleRed's ps.
 */
#include "arena/ParticleRed2.h"

namespace game {

void ParticleRed2::onStart() { ps2 = object().ref(); }

}  // namespace game
