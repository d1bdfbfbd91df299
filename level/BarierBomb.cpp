/*
 * A catch by the cube or by a raised barrier sets the barrier flags, with a cue and a shake; while
 * a barrier is active, the bomb is only used up.
 */
#include "level/BarierBomb.h"

#include "arena/Barier.h"
#include "arena/CameraShaking.h"
#include "host/game.h"

namespace game {

void BarierBomb::onCollisionBegin(host::Object& other) {
    if (other.tag() != "Player" && other.tag() != "Barier") return;
    if (Barier::isActiveBarier) {
        object().destroy();
        return;
    }
    Barier::isActiveBarier = true;
    game().cues().post("barrier", object().position());
    Barier::idleBarier = false;
    CameraShaking::shouldShake = true;
    object().destroy();
}

}  // namespace game
