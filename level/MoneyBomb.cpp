/*
 * Pays out when the cube or barrier touches the bomb and ignores other contacts, leaving the
 * amount in plus and raising TapCube::moneyBomb.
 */
#include "level/MoneyBomb.h"

#include "arena/CameraShaking.h"
#include "arena/EffectHolder.h"
#include "host/game.h"
#include "host/math.h"
#include "host/prefs.h"
#include "level/SpawnBombs.h"
#include "level/TapCube.h"

namespace game {

void MoneyBomb::onCollisionBegin(host::Object& other) {
    if (other.tag() != "Player" && other.tag() != "Barier") return;
    // The payout scales with the level: at level 3, a draw of 1000 pays 3000.
    plus = host::mulSat(SpawnBombs::level, random().range(300, 2499));
    prefs().set("Money", host::addSat(prefs().get("Money"), plus));
    // Only hidden here; destruction is left to Stop, which Stop1 schedules.
    object().setShown(false);
    CameraShaking::shouldShake = true;
    if (host::Object* fx = find(MoneyParticle::psMoney)) game().emit(*fx, 200);
    game().cues().post("money", object().position());
    TapCube::moneyBomb = true;
}

void MoneyBomb::Stop1() { after(1.4f, &MoneyBomb::Stop); }
void MoneyBomb::Stop() { object().destroy(); }

}  // namespace game
