// The class-wide fields of the boss fight, for the table in profile/Fields.h.
#include "profile/Fields.h"

#include "boss/Boss.h"
#include "boss/BossRandomMoving.h"
#include "boss/CamerShake.h"
#include "boss/LazerTriangle.h"
#include "boss/TapCubik.h"

namespace game {

// Appends one row per class-wide field to whatever rows the vector already holds, so other
// contributors' rows survive. A row pairs a text name with the address of a static member, which
// stays valid for the whole program and reaches the live value, not a snapshot. Renaming a member
// breaks the build here, but the quoted name does not follow it and must be changed by hand.
void bossFields(std::vector<Field>& out) {
    out.insert(out.end(), {
        // Boss fight.
        {"Boss.hp", &Boss::hp},
        {"Boss.o", &Boss::o},
        {"Boss.my", &Boss::my},
        {"Boss.isGameBoss", &Boss::isGameBoss},
        {"Boss.isStopKursor", &Boss::isStopKursor},
        {"BossRandomMoving.speed", &BossRandomMoving::speed},
        {"CamerShake.bossTouchWall", &CamerShake::bossTouchWall},
        {"CamerShake.lazerShake", &CamerShake::lazerShake},
        {"CamerShake.shoot", &CamerShake::shoot},
        {"CamerShake.damageForBoss", &CamerShake::damageForBoss},
        {"LazerTriangle.isLazer", &LazerTriangle::isLazer},
        {"TapCubik.bossSTAGE", &TapCubik::bossSTAGE},
        {"TapCubik.mousPPX", &TapCubik::mousPPX},
        {"TapCubik.mous_PPX", &TapCubik::mous_PPX},
        {"TapCubik.mousPPXy", &TapCubik::mousPPXy},
        {"TapCubik.mous_PPXy", &TapCubik::mous_PPXy},
        {"TapCubik.bossLOSE", &TapCubik::bossLOSE},
        {"TapCubik.loseB", &TapCubik::loseB},
        {"TapCubik.win", &TapCubik::win},
    });
}

}  // namespace game
