/*
 * Runs the small barrier as a per-tick state machine on two static flags. isActiveBarier keeps it
 * on the cube while alpha climbs to 0.6; a delayed StopBarier then raises idleBarier, and the fade
 * back to zero clears both flags.
 */
#include "arena/Barier.h"

#include "host/game.h"

namespace game {

namespace {
const host::Vec3 kParked{0, -20, 0};
}  // namespace

void Barier::needs(host::Needs& n) const { n("player", player); }

void Barier::onStart() {
    renderer = object().renderer();
    idleBarier = false;
    isActiveBarier = false;
}

void Barier::onPhysics() {
    host::Object* cube = find(player);
    if (!cube || cube->destroyed() || !renderer) return;
    if (idleBarier) {
        if (!host::sameColor(renderer->color(), st1)) {
            // The active branch below still adds 0.01 in the same tick, so the net fade is 0.01:
            // 0.60, 0.58, then 0.59.
            my = {1, 1, 1, my.a - 0.02f};
            renderer->setColor(my);
        } else {
            isActiveBarier = false;
            idleBarier = false;
        }
    }
    if (isActiveBarier) {
        object().setPosition(cube->position());
        if (!host::sameColor(renderer->color(), st)) {
            my = {1, 1, 1, my.a + 0.01f};
            renderer->setColor(my);
        } else {
            // Every full tick schedules one: the first to arrive starts the fade.
            after(5, &Barier::StopBarier);
        }
    } else {
        renderer->setColor({1, 1, 1, 0});
        object().setPosition(kParked);
    }
}

void Barier::StopBarier() { idleBarier = true; }

}  // namespace game
