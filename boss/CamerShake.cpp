/*
 * Jolts the camera around its starting place for as long as a request flag that suits the current
 * stage is up. Other scripts raise the static flags; a timer armed by shake() lowers all four
 * together.
 */
#include "boss/CamerShake.h"

#include "boss/Boss.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"
#include "host/game.h"

namespace game {

void CamerShake::onStart() {
    if (host::Object* cam = game().mainCamera()) {
        cameraTransform = cam->ref();
        startPosition = cam->localPosition();
    }
    shoot = false;
}

void CamerShake::onFrame() {
    if (fightPaused(game())) return;
    const std::int32_t stage = TapCubik::bossSTAGE;
    if (stage == 1 && lazerShake) shake(0.17f, 0.35f);
    if ((stage == 2 || stage == 3 || !Boss::isGameBoss) && shoot) shake(0.18f, 0.15f);
    if (stage == 3 && bossTouchWall) shake(0.22f, 0.28f);
    if (stage == 4 && damageForBoss) shake(0.22f, 0.28f);
}

void CamerShake::shake(float amplitude, float seconds) {
    host::Object* cam = find(cameraTransform);
    if (!cam) return;
    power = amplitude;
    // Offset from the stored start, not from the current place, so shakes cannot add up to a
    // drift: amplitude 0.17 stays within 0.17 of it.
    cam->setLocalPosition(startPosition + random().insideUnitSphere() * amplitude);
    after(seconds, &CamerShake::StopShaking);
}

// The camera keeps its last offset until the next shake.
void CamerShake::StopShaking() {
    lazerShake = false;
    shoot = false;
    bossTouchWall = false;
    damageForBoss = false;
}

}  // namespace game
