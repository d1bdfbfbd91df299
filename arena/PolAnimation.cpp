/*
 * Drives the arena's moving parts through two endless sequences, each started once the level is
 * high enough. WallMove picks a part, sets its animator parameter to 0 and schedules the call that
 * sets it back to 1. ColorChange only writes a wall's static phase; fade, run for both walls on
 * every frame, does the colouring and moves the phase on. Camera shake and spike motion are
 * requested through static flags of other classes.
 */
#include "arena/PolAnimation.h"

#include "arena/CameraShaking.h"
#include "arena/EffectHolder.h"
#include "arena/Params.h"
#include "arena/Spike.h"
#include "host/game.h"
#include "level/SpawnBombs.h"

namespace game {

namespace {
constexpr float kMoveSeconds = 5;
constexpr float kColorSeconds = 7;
constexpr float kRedSeconds = 5;
constexpr float kColorStep = 0.01f;
}  // namespace

void PolAnimation::onStart() {
    animator = object().ref();
    // The phases are static and outlive this object, so a fade cut short by a scene change must
    // not carry over.
    firstWALLcolor = 2;
    secondWALLcolor = 2;
    setParam(find(animator), "pol", 1);
}

void PolAnimation::onFrame() {
    // i and o latch the starts: neither sequence ever ends, so a second start would run two loops
    // side by side.
    if (SpawnBombs::level >= 3 && i == 0) {
        start(WallMove());
        i = 1;
    }
    if (SpawnBombs::level >= 4 && o == 0) {
        start(ColorChange());
        o = 1;
    }
    fade(firstWALLcolor, Wall2Animation::wall1Rend, &PolAnimation::StopChanging);
    fade(secondWALLcolor, wall1Animation::wall2Rend, &PolAnimation::StopChanging2);
}

void PolAnimation::fade(std::int32_t& phase, host::Ref wall, void (PolAnimation::*stop)()) {
    host::Object* w = find(wall);
    host::Renderer* r = w ? w->renderer() : nullptr;
    if (phase == 0 && r) {
        if (!host::sameColor(r->color(), red)) {
            // Green and blue fall by 0.01 a frame, so white takes about 100 frames to reach red,
            // however long those frames last.
            my = {my.r, my.g - kColorStep, my.b - kColorStep, 1};
            r->setColor(my);
        } else {
            after(kRedSeconds, stop);
        }
    }
    if (phase == 1 && r) {
        if (!host::sameColor(r->color(), white)) {
            my = {my.r, my.g + kColorStep, my.b + kColorStep, 1};
            r->setColor(my);
        } else {
            phase = 2;
        }
    }
}

void PolAnimation::StopChanging() { firstWALLcolor = 1; }
void PolAnimation::StopChanging2() { secondWALLcolor = 1; }

void PolAnimation::ccc() {
    setParam(find(animator), "pol", 1);
    CameraShaking::shouldShake = false;
}

void PolAnimation::vvv() {
    setParam(find(wall1Animation::animW), "wall1", 1);
    CameraShaking::shouldShake = false;
}

void PolAnimation::ggg() {
    setParam(find(Wall2Animation::animW2), "wall2", 1);
    CameraShaking::shouldShake = false;
}

host::Sequence PolAnimation::WallMove() {
    for (;;) {
        setParam(find(animator), "pol", 1);
        rand = random().range(0, 3);
        switch (rand) {
        case 0:
            setParam(find(animator), "pol", 0);
            CameraShaking::shouldShake = true;
            after(kMoveSeconds, &PolAnimation::ccc);
            break;
        case 1:
            setParam(find(wall1Animation::animW), "wall1", 0);
            CameraShaking::shouldShake = true;
            after(kMoveSeconds, &PolAnimation::vvv);
            break;
        case 2:
            Spike::shouldAnimSpike1 = true;
            setParam(find(Wall2Animation::animW2), "wall2", 0);
            CameraShaking::shouldShake = true;
            after(kMoveSeconds, &PolAnimation::ggg);
            break;
        default:
            setParam(find(animator), "pol", 1);
            setParam(find(wall1Animation::animW), "wall1", 1);
            setParam(find(Wall2Animation::animW2), "wall2", 1);
            break;
        }
        // The wait equals the delay of the reset call, so a move is due to end as the next one is
        // picked.
        co_await host::wait(kMoveSeconds);
    }
}

host::Sequence PolAnimation::ColorChange() {
    for (;;) {
        rand1 = random().range(0, 3);
        // Any other draw leaves both phases as they are.
        if (rand1 == 0) firstWALLcolor = 0;
        if (rand1 == 1) secondWALLcolor = 0;
        co_await host::wait(kColorSeconds);
    }
}

}  // namespace game
