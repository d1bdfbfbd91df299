/*
 * Draws a spike towards one of two targets, picked by the boss stage, while the fight runs.
 */
#include "boss/bossSpike.h"

#include "boss/Boss.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"

namespace game {

void bossSpike::needs(host::Needs& n) const {
    n("spot", spot);
    n("boss", boss);
}

void bossSpike::onFrame() {
    if (fightPaused(game()) || !Boss::isGameBoss) return;
    const host::Object* target = find(TapCubik::bossSTAGE == 3 ? spot : boss);
    if (!target) return;
    host::Object& self = object();
    const host::Vec3 p = self.position();
    // Scaled by the frame time, so the pace in units a second doesn't hang on the frame rate.
    const host::Vec2 to = moveTowards(xy(p), xy(target->position()), speed * game().deltaTime());
    self.setPosition({to.x, to.y, p.z});
}

void bossSpike::onPhysics() {
    host::Object& self = object();
    const host::Vec3 p = self.position();
    // The same depth that TapCubik gives the cube.
    self.setPosition({p.x, p.y, 20});
}

}  // namespace game
