#include "boss/Bullet.h"

#include <cmath>
#include <numbers>

#include "boss/CamerShake.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"
#include "host/game.h"

namespace game {

void Bullet::needs(host::Needs& n) const {
    n("player", player);
    n("ps", ps);
    n("spot", spot);
}

void Bullet::onStart() {
    waitTime = 0;
    i = 0;
    // With nothing to aim at yet, a bullet stays where it was made.
    vector = xy(object().position());
}

// The heading is taken from the world origin, not from the bullet.
void Bullet::aimAt(host::Vec2 target) {
    vector = target;
    rotZ = std::atan2(target.x, target.y) * 180.0f / std::numbers::pi_v<float>;
    object().setRotation(-rotZ);
}

void Bullet::onFrame() {
    host::Game& g = game();
    if (fightPaused(g)) return;
    host::Object& self = object();
    const host::Vec3 p = self.position();
    if (host::Object* trail = find(ps)) trail->setPosition({p.x - 0.072f, p.y - 0.276f, 0});
    if (startWaittime > waitTime) {
        if (const host::Object* cube = find(player)) aimAt(xy(cube->position()));
    }
    if (startWaittime < waitTime && i == 0) {
        if (const host::Object* target = find(spot)) {
            aimAt(xy(target->position()));
            i = 1;
        }
    }
    const host::Vec2 to = moveTowards(xy(p), vector, speed * g.deltaTime());
    self.setPosition({to.x, to.y, 0});
    waitTime += g.deltaTime();

    // A bullet resting on the spot can touch nothing a player sees, and its
    // frame would change nothing: it rests (out of the physics world and the
    // frame's passes, its trail with it) until something moves it off the spot,
    // so parked bullets cost later frames nothing however long the fight.
    if (i == 1 && to.x == vector.x && to.y == vector.y) g.rest(self);
}

void Bullet::onCollisionBegin(host::Object& other) {
    if (TapCubik::bossSTAGE != 2 || other.tag() != "Player") return;
    TapCubik::bossLOSE = true;
    CamerShake::shoot = true;
}

}  // namespace game
