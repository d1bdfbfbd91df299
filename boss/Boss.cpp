/*
 * Runs the boss fight: on each unpaused frame the stage number held in TapCubik selects one attack
 * method, and the ChangeStage coroutine rerolls that number once allowToChange is set. Stages 1 to
 * 3 set the flag through 7 s timers, while stage 4 picks its successor itself, one second after a
 * hit. The counters o, b, c, v and h are latches that keep these per-frame methods from repeating
 * their one-time steps.
 */
#include "boss/Boss.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "boss/BossRandomMoving.h"
#include "boss/CamerShake.h"
#include "boss/LazerTriangle.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"
#include "host/game.h"
#include "host/math.h"

namespace game {

namespace {
constexpr host::Color kRed{1, 0, 0, 1};
constexpr float kTopOfArena = 10;
constexpr float kRise = 0.05f;        // per frame tick
constexpr float kSlotWidth = 1.646f;
constexpr float kTriangleY = 5.5f;
constexpr float kTriangleZ = 10;
constexpr std::size_t kTriangles = 10;
constexpr float kNearTarget = 0.2f;
}  // namespace

void Boss::needs(host::Needs& n) const {
    n("triangles", triangles);
    n("bullet", bullet);
    n("hpBaR", hpBaR);
    n("player", player);
    n("kursor", kursor);
    n("damageBAr", damageBAr);
}

// onFrame sets the fill without checking for one, so hpBar takes the reference only when the
// object carries a fill.
void Boss::onCreate() {
    isGameBoss = false;
    host::Object* bar = find(hpBaR);
    hpBar = bar && bar->fill() ? hpBaR : host::Ref{};
}

// hp and win are static and outlive a boss object, so a new fight must reset them.
void Boss::onStart() {
    hp = 1000;
    x1 = -8.23f;
    x2 = -6.584f;
    start(ChangeStage());
    hardLevel = 1;
    o = 0;
    TapCubik::win = false;
}

void Boss::onFrame() {
    if (fightPaused(game())) return;
    if (host::Object* bar = find(hpBar)) bar->fill()->setFill(static_cast<float>(hp) / 1000.0f);

    // A steady tilt: from any angle this settles at about 10.09 degrees.
    host::Object& self = object();
    const float half = self.rotation() / 2 * std::numbers::pi_v<float> / 180.0f;
    self.setRotation(10 + std::sin(half));

    if (hp <= 0) {
        // Posted before win is set, so the cue goes out once. The loss flags are cleared on every
        // such frame, so a collision after the last hit cannot undo the win.
        if (!TapCubik::win) game().cues().post("bossWin", object().position());
        TapCubik::win = true;
        TapCubik::bossLOSE = false;
        TapCubik::loseB = false;
    } else {
        TapCubik::win = false;
    }
    if (TapCubik::bossLOSE || !isGameBoss || TapCubik::win || TapCubik::loseB) return;

    switch (TapCubik::bossSTAGE) {
    case 1: FirstStage1(); break;
    case 2: SecondStage(); break;
    case 3: ThirdStage(); break;
    case 4: ForthStage(); break;
    default: break;
    }
    my = TapCubik::bossSTAGE == 3 ? kRed : kBossOrange;
    if (host::Renderer* r = self.renderer()) r->setColor(my);
}

void Boss::FirstStage1() {
    setShown(kursor, false);
    setShown(damageBAr, false);
    BossRandomMoving::speed = 1.5f;
    host::Object& self = object();
    const host::Vec3 p = self.position();
    if (p.y < kTopOfArena) {
        self.setPosition({p.x, p.y + kRise, p.z});
        o = 0;
        return;
    }
    // Reached once the boss is up; o keeps the triangles and the timer from being set again each
    // frame. The tenth slot spans 6.584 to 8.23.
    if (o != 0) return;
    o = 1;
    x1 = -8.23f;
    x2 = -6.584f;
    // One triangle in each tenth of the span; a missing entry leaves its slot empty.
    const std::size_t count = std::min(kTriangles, triangles.size());
    for (std::size_t k = 0; k < count; ++k) {
        if (host::Object* t = find(triangles[k])) t->setPosition({random().range(x1, x2), kTriangleY, kTriangleZ});
        x1 += kSlotWidth;
        x2 += kSlotWidth;
    }
    after(7, &Boss::StopFirst);
    LazerTriangle::isLazer = true;
}

void Boss::SecondStage() {
    setShown(kursor, false);
    setShown(damageBAr, false);
    BossRandomMoving::speed = 1.5f;
    if (b != 0) return;
    after(7, &Boss::StopSecond);
    // Higher levels shorten the wait between bullets: level 1 gives 0.99 s, level 11 gives 0.89 s.
    hard1 = hardLevel * 0.01f;
    start(SpawnBullets());
    b = host::addSat(b, 1);
}

host::Sequence Boss::SpawnBullets() {
    const std::int32_t stops = bulletStops_;
    for (;;) {
        if (TapCubik::bossSTAGE != 2 || stops != bulletStops_) co_return;
        // A decided fight only skips the shot; the loop goes on until the stage or the stop count
        // changes.
        if (!TapCubik::loseB && !TapCubik::bossLOSE && !TapCubik::win && bullet) {
            const host::Vec3 p = object().position();
            game().instantiate(bullet, {p.x, p.y, 5});
        }
        co_await host::wait(1 - hard1);
    }
}

void Boss::ThirdStage() {
    setShown(kursor, false);
    setShown(damageBAr, false);
    speed = hardLevel / 10 + 8;
    // Every frame of the stage, unlatched: the change is armed 7 s after the
    // stage began and re-armed for 7 s after it ended.
    after(7, &Boss::StopYhird);
    host::Object& self = object();
    // c 0 with v 1 asks for a target; c 1 with v 0 means a dash is under way. The target stays
    // fixed during the dash, even if the player moves. A player at (3, -2) gives (2, -1).
    if (c == 0 && v == 1) {
        if (host::Object* cube = find(player)) {
            // One unit from the player toward the arena's centre on each axis.
            const host::Vec3 pp = cube->position();
            vector = {pp.x <= 0 ? pp.x + 1 : pp.x - 1, pp.y <= 0 ? pp.y + 1 : pp.y - 1};
            c = host::addSat(c, 1);
            v = 0;
        }
    }
    if (v == 0 && c == 1) {
        const host::Vec2 to = moveTowards(xy(self.position()), vector, speed * game().deltaTime());
        self.setPosition({to.x, to.y, 0});
    }
    if (distance(xy(self.position()), vector) < kNearTarget) {
        c = 0;
        v = 1;
        CamerShake::bossTouchWall = true;
    }
}

// The zones must stay ordered from the middle out, since the first border beyond |x| decides: x =
// -1 takes 250, x = 4 takes 150.
std::int32_t Boss::damageAt(float x) {
    const float a = std::fabs(x);
    for (const DamageZone& z : kDamageZones) {
        if (a == z.border) return 0;
        if (a < z.border) return z.damage;
    }
    return a > std::end(kDamageZones)[-1].border ? kDamageBeyondZones : 0;  // NaN takes nothing
}

void Boss::ForthStage() {
    setShown(kursor, true);
    setShown(damageBAr, true);
    host::Object* cursor = find(kursor);
    if (isStopKursor) {
        speede = 0;
        // This branch runs on every frame while the cursor is stopped; h limits it to one hit.
        if (h != 0 || !cursor) return;
        hp = host::addSat(hp, -damageAt(cursor->position().x));
        h = host::addSat(h, 1);
        log().line(std::to_string(hp));
        CamerShake::damageForBoss = true;
        game().cues().post("bossHit", object().position());
        after(1, &Boss::StopFirth);
        return;
    }
    h = 0;
    speede = hardLevel / 35 + 0.1f;
    if (!cursor) return;
    // One step a frame tick, turning past 5 going right and past -5 going left.
    float x = cursor->position().x;
    // Because x is read again between the two tests, the turn at the right end and the first step
    // left share a frame, while at the left end the first step right comes a frame later.
    if (x >= -6 && x < 5 && side == 1)
        cursor->setPosition({x + speede, kCursorY, cursor->position().z});
    else
        side = 0;
    x = cursor->position().x;
    if (x >= -5 && x <= 6 && side == 0)
        cursor->setPosition({x - speede, kCursorY, cursor->position().z});
    else
        side = 1;
}

void Boss::StopFirst() { allowToChange = true; }

void Boss::StopSecond() {
    allowToChange = true;
    bulletStops_ = host::addSat(bulletStops_, 1);
}

void Boss::StopYhird() { allowToChange = true; }

void Boss::StopFirth() {
    TapCubik::bossSTAGE = random().range(1, 4);
    // Each hit makes later stages faster: the cursor's step grows from about 0.129 at level 1 to
    // 0.186 at level 3.
    hardLevel += 2;
    isStopKursor = false;
    // A press in the first frame of a stage 4 that follows itself must count.
    h = 0;
}

host::Sequence Boss::ChangeStage() {
    for (;;) {
        // The flag is looked at only every 10 s: a timer that ends 7 s into a stage changes it at
        // 10 s, one that ends at 11 s at about 20 s.
        if (allowToChange) {
            TapCubik::bossSTAGE = random().range(1, 4);
            isStopKursor = false;
            b = 0;
            o = 0;
            c = 0;
            v = 1;
            h = 0;
            allowToChange = false;
        }
        co_await host::wait(10);
    }
}

void Boss::onPhysics() {
    if (host::Object* cursor = find(kursor)) {
        const host::Vec3 p = cursor->position();
        cursor->setPosition({p.x, kCursorY, p.z});
    }
    // After a loss onFrame returns before the stage methods, so the cursor and bar are hidden
    // here.
    if (TapCubik::bossLOSE) {
        setShown(kursor, false);
        setShown(damageBAr, false);
    }
}

void Boss::onCollisionBegin(host::Object& other) {
    if (other.tag() != "Player") return;
    TapCubik::bossLOSE = true;
    TapCubik::loseB = true;
    CamerShake::shoot = true;
}

}  // namespace game
