/*
 * Raises TapCubik::bossLOSE when an object tagged Player meets the beam.
 */
#include "boss/Lazer.h"

#include "boss/TapCubik.h"

namespace game {

void Lazer::onCollisionBegin(host::Object& other) {
    if (other.tag() == "Player") TapCubik::bossLOSE = true;
}

}  // namespace game
