/*
 * Places a spike beside its wall on each frame, then checks whether the cube has reached an edge.
 * The static shouldAnimSpike1 switches all spikes at once: while false they are pinned to their
 * rest offset, while true the first kind slides out until Stop clears it.
 */
#include "arena/Spike.h"

#include "arena/EffectHolder.h"
#include "host/game.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"

namespace game {

namespace {
constexpr float kReach = 1;
constexpr float kSlide = 0.05f;
constexpr float kEdge = 7.25f;
constexpr float kHideSeconds = 2;
constexpr int kBurst = 200;
}  // namespace

void Spike::needs(host::Needs& n) const {
    n("player", player);
    n(spike == 1 ? "wall1" : "wall2", spike == 1 ? wall1 : wall2);
}

void Spike::onFrame() {
    host::Object& self = object();
    const host::Vec3 at = self.position();
    float x = at.x;
    const host::Object* w1 = find(wall1);
    const host::Object* w2 = find(wall2);
    // The clamp runs before the slide, so the position written is at most one 0.05 step beyond the
    // reach.
    if (spike == 1 && w1 && x > w1->position().x + r + kReach) x = w1->position().x + r + kReach;
    if (!shouldAnimSpike1) {
        if (spike == 1 && w1) x = w1->position().x + r;
        if (spike == 2 && w2) x = w2->position().x - r1;
    }
    if (spike == 1 && shouldAnimSpike1 && w1) {
        // Beside a wall that stands still, the one unit of reach takes about 20 frames at 0.05
        // each.
        x = x + kSlide;
        if (x >= w1->position().x + r + kReach) after(kHideSeconds, &Spike::Stop);
    }
    self.setPosition({x, at.y, at.z});

    // A paused run is not lost at the edge; the test is back at the resume.
    const host::Object* cube = find(player);
    if (cube && !cube->destroyed() && !PauseButton::pause) {
        const float cx = cube->position().x;
        if (cx <= -kEdge || cx >= kEdge) {
            RedBomb::lose = true;
            self.destroy();
            if (host::Object* fx = find(DeathParticle::psDeath)) game().emit(*fx, kBurst);
        }
    }
}

void Spike::Stop() {
    object().setShown(false);
    shouldAnimSpike1 = false;
}

}  // namespace game
