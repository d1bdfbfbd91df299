/*
 * Ground contact clears the shared shooting flag and removes the bomb, while a catch by the cube
 * or barrier may add a heart first.
 */
#include "level/MedicalBomb.h"

#include "arena/CameraShaking.h"
#include "arena/EffectHolder.h"
#include "host/game.h"
#include "host/math.h"
#include "host/prefs.h"
#include "level/RedBomb.h"
#include "profile/SaveInformation.h"

namespace game {

void MedicalBomb::onCollisionBegin(host::Object& other) {
    const std::string& tag = other.tag();
    if (tag == "Ground") {
        RedBomb::shooting = false;
        game().cues().post("drop", object().position());
        object().destroy();
        CameraShaking::shouldShake = true;
    }
    if (tag == "Player" || tag == "Barier") {
        CameraShaking::shouldShake = true;
        // The stored value picks the healing rule. At 2 a catch heals only when lifes is 1 or
        // less, so 1 becomes 2 but 2 stays; at 3 it adds one whatever lifes holds; any other value
        // heals nothing.
        const std::int32_t stored = prefs().get("xHearts");
        // A lost run stays lost: no heart comes back to it.
        if (!RedBomb::lose && ((stored == 2 && RedBomb::lifes <= 1) || stored == 3)) {
            RedBomb::lifes = host::addSat(RedBomb::lifes, 1);
            SaveInformation::xHearts = host::addSat(SaveInformation::xHearts, 1);
        }
        object().destroy();
        if (host::Object* fx = find(ParticleMediacl::psMed)) game().emit(*fx, 150);
        game().cues().post("heal", object().position());
    }
}

}  // namespace game
