#include "level/PlayerMovingCube.h"

#include <algorithm>

#include "arena/PolAnimation.h"
#include "host/game.h"
#include "host/prefs.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"

namespace game {

bool PlayerMovingCube::movable(const host::Object* cube) const {
    return !RedBomb::lose && !PauseButton::pause && cube && !cube->destroyed() && prefs().get("Level") != 0 &&
           !SpawnBombs::tutorialAgain;
}

void PlayerMovingCube::onPointerDrag() {
    host::Object* cube = find(player);
    if (!movable(cube)) return;
    float x = game().screenToWorld(game().input().pointer()).x;
    if (x > mousPPX) x = mousPPX;
    if (x < mous_PPX) x = mous_PPX;
    cube->setPosition({x, cube->position().y, 20});
}

void PlayerMovingCube::onFrame() {
    if (host::Object* right = find(wall1)) mousPPX = right->position().x - 7.6f;
    if (host::Object* left = find(wall2)) mous_PPX = left->position().x + 7.5f;
    host::Object* cube = find(player);
    if (!cube) return;
    // Keys and a stick steer it along the floor within the same bounds, at
    // a speed of real time (slow time does not slow the player's hand).
    if (const float steer = game().input().steer().x; steer != 0 && movable(cube)) {
        const float x = std::clamp(cube->position().x + steer * kSteerSpeed * static_cast<float>(host::kFrameSeconds),
                                   mous_PPX, mousPPX);
        cube->setPosition({x, cube->position().y, 20});
    }
    // A paused run is not lost at a red wall; the test is back at the resume.
    if (PauseButton::pause) return;
    const float x = cube->position().x;
    if (x <= mous_PPX && PolAnimation::firstWALLcolor == 0) RedBomb::lose = true;
    if (x >= mousPPX && PolAnimation::secondWALLcolor == 0) RedBomb::lose = true;
}

}  // namespace game
