/*
 * Moves the boss to a randomly drawn waypoint, lets it linger there for startWaitTime and draws
 * again. The speed is static and set from outside: Boss puts it to 1.5 in its first three-stage
 * steps that use it, and LoseTable to 0.
 */
#include "boss/BossRandomMoving.h"

#include "boss/Boss.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"

namespace game {

void BossRandomMoving::needs(host::Needs& n) const { n("moveSpots", moveSpots); }

// With no waypoints there is nothing to draw from: the boss does not roam.
void BossRandomMoving::pick() {
    if (moveSpots.empty()) return;
    rand = random().range(0, static_cast<std::int32_t>(moveSpots.size()) - 1);
}

void BossRandomMoving::onStart() {
    waitTime = startWaitTime;
    pick();
}

void BossRandomMoving::onFrame() {
    if (fightPaused(game())) return;
    const std::int32_t stage = TapCubik::bossSTAGE;
    if (stage == 1 || stage == 3 || !Boss::isGameBoss) return;
    // pick() leaves rand as it was when the list is empty, so the index is checked before use.
    if (rand < 0 || static_cast<std::size_t>(rand) >= moveSpots.size()) return;
    const host::Object* spot = find(moveSpots[static_cast<std::size_t>(rand)]);
    if (!spot) return;
    host::Object& self = object();
    const host::Vec2 target = xy(spot->position());
    const host::Vec2 to = moveTowards(xy(self.position()), target, speed * game().deltaTime());
    self.setPosition({to.x, to.y, 0});
    if (distance(to, target) < 0.2f) {
        // The wait runs down only within 0.2 of the waypoint; travel time does not count.
        if (waitTime <= 0) {
            pick();
            waitTime = startWaitTime;
        } else {
            waitTime -= game().deltaTime();
        }
    }
}

void BossRandomMoving::onPhysics() {
    host::Object& self = object();
    const host::Vec3 p = self.position();
    self.setPosition({p.x, p.y, 0});
}

}  // namespace game
