/*
 * Handles a bomb's two kinds of contact. Ground clears the shooting flag and shakes the camera; a
 * catch by the player or a barrier starts slow time, and Stop later restores the speed and
 * destroys the bomb.
 */
#include "arena/TimeBomb.h"

#include "arena/CameraShaking.h"
#include "arena/EffectHolder.h"
#include "arena/TimePanelAnimation.h"
#include "host/game.h"
#include "level/RedBomb.h"

namespace game {

void TimeBomb::onStart() { setShown(timePanel, false); }

void TimeBomb::onFrame() {
    if (!isActive) setShown(timePanel, false);
}

void TimeBomb::onCollisionBegin(host::Object& other) {
    if (other.tag() == "Ground") {
        RedBomb::shooting = false;
        CameraShaking::shouldShake = true;
        game().cues().post("drop", object().position());
        setShown(timePanel, false);
    }
    if (other.tag() == "Player" || other.tag() == "Barier") {
        CameraShaking::shouldShake = true;
        TimePanelAnimation::i = 0;
        isActive = false;
        TimeBombe();
        // Hidden, not destroyed: Stop is still pending on this object and must run to restore the
        // time scale.
        object().setShown(false);
        if (host::Object* fx = find(ParticleTimeBomb::psTime)) game().emit(*fx, 80);
        game().cues().post("slowtime", object().position());
    }
}

void TimeBomb::TimeBombe() {
    isActive = true;
    game().setTimeScale(0.6f);
    // At 0.6 speed, 3 s of game time last 5 s of real time.
    after(3, &TimeBomb::Stop);
}

void TimeBomb::Stop() {
    game().setTimeScale(1);
    isActive = false;
    object().destroy();
}

}  // namespace game
