/*
 * Drives one triangle through a volley with i as its state: 0 descends and then fires, 1 holds
 * while the beam is down, 2 climbs. Boss starts the volley through the shared isLazer, and the
 * last timer hands control back to it.
 */
#include "boss/LazerTriangle.h"

#include "boss/Boss.h"
#include "boss/CamerShake.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"

namespace game {

namespace {
constexpr float kFireHeight = 3.8497f;
constexpr float kDescent = 0.0035f;  // per frame tick
constexpr float kClimb = 0.03f;      // per frame tick
constexpr float kRestHeight = 6;
constexpr float kZ = 10;
constexpr float kBeamZ = 9;
constexpr float kBeamDown = 0;   // spans the view from -5 to 5
constexpr float kBeamAway = 10;  // wholly above the cube's reach
}  // namespace

void LazerTriangle::needs(host::Needs& n) const { n("lazer", lazer); }

void LazerTriangle::onFrame() {
    if (fightPaused(game())) return;
    if (TapCubik::bossSTAGE != 1 || !isLazer) return;
    host::Object& self = object();
    const host::Vec3 p = self.position();
    // From 5.5, where Boss places it, the drop to 3.8497 takes about 472 frames at 0.0035 each.
    if (p.y > kFireHeight && i == 0) {
        self.setPosition({p.x, p.y - kDescent, kZ});
    } else if (i == 2) {
        if (p.y < kRestHeight) self.setPosition({p.x, p.y + kClimb, kZ});
    } else if (i == 0) {
        Create();
        i = 1;
    }
}

void LazerTriangle::Create() {
    if (host::Object* beam = find(lazer)) beam->setPosition({object().position().x, kBeamDown, kBeamZ});
    CamerShake::lazerShake = true;
    after(2.5f, &LazerTriangle::Stop1Stage);
}

// Runs from a timer, outside onFrame's stage test, so the beam is withdrawn even if stage 1 has
// ended meanwhile.
void LazerTriangle::Stop1Stage() {
    if (host::Object* beam = find(lazer)) beam->setPosition({object().position().x, kBeamAway, kBeamZ});
    i = 2;
    after(1.5f, &LazerTriangle::EndStopping);
}

void LazerTriangle::EndStopping() {
    isLazer = false;
    i = 0;
    // Lets Boss::FirstStage1 place the triangles afresh and raise isLazer again.
    Boss::o = 0;
}

}  // namespace game
