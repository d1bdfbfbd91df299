/*
 * Shares its object through a static; a later start replaces it.
 */
#include "arena/ParticleMediacl.h"

namespace game {

void ParticleMediacl::onStart() { psMed = object().ref(); }

}  // namespace game
