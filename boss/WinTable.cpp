/*
 * Reapplies one of two displays on every unpaused frame, chosen by TapCubik::win, and sets the
 * boss's walking speed to match. While the fight is paused it leaves both as they are.
 */
#include "boss/WinTable.h"

#include "boss/BossRandomMoving.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"
#include "host/math.h"
#include "host/prefs.h"
#include "profile/Texts.h"

namespace game {

void WinTable::needs(host::Needs& n) const {
    n("winTable", winTable);
    n("hpBar", hpBar);
    n("pauseButton", pauseButton);
    n("kursor", kursor);
    n("damageLine", damageLine);
    n("boss", boss);
    n("moneyTXT", moneyTXT);
    n("highScoreTxt", highScoreTxt);
}

void WinTable::onFrame() {
    if (fightPaused(game())) return;
    if (TapCubik::win) {
        BossRandomMoving::speed = 0;
        setShown(winTable, true);
        for (host::Ref r : {hpBar, pauseButton, kursor, damageLine, boss}) setShown(r, false);
        // Shown only: a win saves neither the prize nor a high score.
        setText(moneyTXT, withNumber("$", host::addSat(prefs().get("Money"), 100000)));
        setText(highScoreTxt, withNumber("High score: ", prefs().get("HighScore")));
    } else {
        BossRandomMoving::speed = 1.5f;
        setShown(winTable, false);
        // The cursor and damage line are missing from this list: they are hidden on a win, but
        // before it their visibility is not touched here.
        for (host::Ref r : {hpBar, pauseButton, boss}) setShown(r, true);
    }
}

}  // namespace game
