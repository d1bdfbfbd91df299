#include "level/RedBomb.h"

#include "arena/CameraShaking.h"
#include "arena/EffectHolder.h"
#include "host/game.h"
#include "host/math.h"
#include "host/prefs.h"
#include "level/PauseButton.h"
#include "level/SpawnBombs.h"
#include "profile/SaveInformation.h"

namespace game {

void RedBomb::onCreate() {
    lifes = prefs().get("xHearts");
    lose = false;
}

void RedBomb::onFrame() {
    // MedicalBomb can raise this to 4, and TapCube's hearts have cases only for 1 to 3.
    if (SaveInformation::xHearts >= 3) SaveInformation::xHearts = 3;
}

void RedBomb::onCollisionBegin(host::Object& other) {
    const std::string& tag = other.tag();
    if (tag == "Ground" || tag == "TimeBomb" || tag == "MedicBomb" || tag == "Barier") {
        shooting = false;
        const host::Ref effect = object().localPosition().x < 0 ? ParticleRed::ps : ParticleRed2::ps2;
        if (host::Object* fx = find(effect)) game().emit(*fx, 3);
        game().cues().post("landing", object().position());
        // The lose menu books the score of the loss; what still lands after it
        // would show a score that was never paid.
        if (!lose) SpawnBombs::score = host::addSat(SpawnBombs::score, 1);
        object().destroy();
        CameraShaking::shouldShake = true;
    }
    if (tag == "Player") {
        // Behind the pause panel nothing can cost a heart, not even in the
        // moments before time stands still.
        if (PauseButton::pause) {
            object().destroy();
            return;
        }
        CameraShaking::shouldShake = true;
        // Bombs still falling after the last heart went take nothing more.
        if (SaveInformation::xHearts > 0) --SaveInformation::xHearts;
        game().cues().post("hit", object().position());
        if (lifes > 0) --lifes;
        object().destroy();
        shooting = true;
        if (SaveInformation::xHearts <= 0) lose = true;
    }
}

}  // namespace game
