#include "boss/TapCubik.h"

#include <algorithm>

#include "boss/Boss.h"
#include "boss/CamerShake.h"
#include "boss/Motion.h"
#include "host/game.h"
#include "host/math.h"
#include "level/PauseButton.h"
#include "level/PlayerMovingCube.h"
#include "level/RedBomb.h"

namespace game {

namespace {
constexpr const char* kLine1 = "HA-HA-HA!!!";
constexpr const char* kLine2 = "TRY TO WIN ME... HA-HA-HA!!!";
constexpr const char* kLine3 = "Ready?";
}  // namespace

void TapCubik::needs(host::Needs& n) const {
    n("player", player);
    n("bossSpeakingText", bossSpeakingText);
}

void TapCubik::onStart() {
    bossLOSE = false;
    loseB = false;
    setText(bossSpeakingText, kLine1);
}

void TapCubik::onFrame() {
    if (fightPaused(game())) return;
    loseB = bossLOSE;
    steer();
}

bool TapCubik::movable(const host::Object* cube) const {
    return !(RedBomb::lose || PauseButton::pause || !cube || bossLOSE || bossSTAGE == 4 || !Boss::isGameBoss || win);
}

void TapCubik::steer() {
    // Keys and a stick move the cube as a drag does: sideways in stage 1, in
    // two dimensions after it, at a speed of real time.
    const host::Vec2 s = game().input().steer();
    host::Object* cube = find(player);
    if ((s.x == 0 && s.y == 0) || !movable(cube)) return;
    const float step = PlayerMovingCube::kSteerSpeed * static_cast<float>(host::kFrameSeconds);
    const host::Vec3 at = cube->position();
    const float x = std::clamp(at.x + s.x * step, mous_PPX, mousPPX);
    const float y = bossSTAGE == 1 ? at.y : std::clamp(at.y + s.y * step, mous_PPXy, mousPPXy);
    cube->setPosition({x, y, 20});
}

void TapCubik::onPointerPress() {
    // A press beside the pause panel's buttons neither aims the cursor nor
    // talks on: the fight stands still until the player resumes.
    talking_ = false;
    if (fightPaused(game())) return;
    if (bossSTAGE == 4 && Boss::isGameBoss) Boss::isStopKursor = true;
    if (Boss::isGameBoss) return;
    host::Object* speech = find(bossSpeakingText);
    host::TextElement* text = speech ? speech->text() : nullptr;
    if (!text) return;
    // Each accepted press takes the lock, so one press advances one line.
    struct Step {
        const char* shows;
        const char* becomes;
        bool fight;
        float lock;
    };
    static constexpr Step steps[] = {
        {kLine1, kLine2, false, 0.5f},
        {kLine2, kLine3, false, 0.5f},
        {kLine3, "", true, 0.1f},
    };
    for (const Step& s : steps) {
        if (text->text() != s.shows || l != 0) continue;
        text->setText(s.becomes);
        CamerShake::shoot = true;
        Boss::isGameBoss = s.fight;
        l = host::addSat(l, 1);
        after(s.lock, &TapCubik::lChange);
        talking_ = true;
    }
}

void TapCubik::onPointerRelease() { talking_ = false; }

void TapCubik::lChange() { l = 0; }

void TapCubik::onPointerDrag() {
    host::Object* cube = find(player);
    // The tap that starts the fight would otherwise throw the cube to the
    // finger, wherever the player happened to touch.
    if (talking_ || !movable(cube)) return;
    const host::Vec3 at = game().screenToWorld(game().input().pointer());
    const float x = std::clamp(at.x, mous_PPX, mousPPX);
    // Sideways only in stage 1; free within the bounds otherwise.
    const float y = bossSTAGE == 1 ? cube->position().y : std::clamp(at.y, mous_PPXy, mousPPXy);
    cube->setPosition({x, y, 20});
}

}  // namespace game
