// The class-wide fields of the arena, for the table in profile/Fields.h.
#include "profile/Fields.h"

#include "arena/Barier.h"
#include "arena/BarierParticle.h"
#include "arena/BigBarierButton.h"
#include "arena/CameraShaking.h"
#include "arena/ChangeBombsButton.h"
#include "arena/EffectHolder.h"
#include "arena/PolAnimation.h"
#include "arena/SCalingButton.h"
#include "arena/Spike.h"
#include "arena/TimeBomb.h"
#include "arena/TimePanelAnimation.h"

namespace game {

// Appends to out, so entries already there stay in place ahead of these. Each entry pairs a
// "Class.member" string with the address of a static member, which stays valid for the whole
// program, so a reader of the table reaches the live value and not a copy. Per-object members such
// as BigBarierButton::i have no single address and cannot be listed this way.
void arenaFields(std::vector<Field>& out) {
    // The compiler checks the addresses but not the strings, so a renamed member needs its string
    // changed by hand. The handles in the last group are the ones EffectHolder::onStart fills
    // through kHandles; a holder with two handles, such as wall1Animation with animW and
    // wall2Rend, needs an entry for each.
    out.insert(out.end(), {
        // Cube bounds and walls.
        {"PolAnimation.firstWALLcolor", &PolAnimation::firstWALLcolor},
        {"PolAnimation.secondWALLcolor", &PolAnimation::secondWALLcolor},
        {"Spike.shouldAnimSpike1", &Spike::shouldAnimSpike1},
        // Boosters and slow time.
        {"BigBarierButton.isBigBarier", &BigBarierButton::isBigBarier},
        {"BigBarierButton.xBigBariers", &BigBarierButton::xBigBariers},
        {"Barier.isActiveBarier", &Barier::isActiveBarier},
        {"Barier.idleBarier", &Barier::idleBarier},
        {"ChangeBombsButton.isChangerActive", &ChangeBombsButton::isChangerActive},
        {"SCalingButton.isScaling", &SCalingButton::isScaling},
        {"TimeBomb.isActive", &TimeBomb::isActive},
        {"TimePanelAnimation.i", &TimePanelAnimation::i},
        // Effects.
        {"CameraShaking.shouldShake", &CameraShaking::shouldShake},
        // Handles registered at creation.
        {"ParticleRed.ps", &ParticleRed::ps},
        {"ParticleRed2.ps2", &ParticleRed2::ps2},
        {"ParticleMediacl.psMed", &ParticleMediacl::psMed},
        {"MoneyParticle.psMoney", &MoneyParticle::psMoney},
        {"ParticleTimeBomb.psTime", &ParticleTimeBomb::psTime},
        {"DeathParticle.psDeath", &DeathParticle::psDeath},
        {"BarierParticle.psBarier", &BarierParticle::psBarier},
        {"BigBarierAnimation.bigBarierAnim", &BigBarierAnimation::bigBarierAnim},
        {"wall1Animation.animW", &wall1Animation::animW},
        {"Wall2Animation.animW2", &Wall2Animation::animW2},
        {"wall1Animation.wall2Rend", &wall1Animation::wall2Rend},
        {"Wall2Animation.wall1Rend", &Wall2Animation::wall1Rend},
    });
}

}  // namespace game
