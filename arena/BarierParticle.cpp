/*
 * Emits on the registered effect once per frame while the small barrier is active.
 */
#include "arena/BarierParticle.h"

#include "arena/Barier.h"
#include "host/game.h"

namespace game {

void BarierParticle::onFrame() {
    if (!Barier::isActiveBarier) return;
    if (host::Object* fx = find(psBarier)) game().emit(*fx, 1);
}

}  // namespace game
