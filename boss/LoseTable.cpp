/*
 * Acts on every unpaused frame after the fight is lost, unless it is also won: it stops the boss's
 * walk, swaps the hit point bar for the table and refreshes both texts from the store. The flag i
 * keeps the payout and the advert to the first such frame.
 */
#include "boss/LoseTable.h"

#include "boss/BossRandomMoving.h"
#include "boss/Motion.h"
#include "boss/TapCubik.h"
#include "host/math.h"
#include "host/prefs.h"
#include "level/SpawnBombs.h"
#include "menus/Adverts.h"
#include "profile/SaveInformation.h"
#include "profile/Texts.h"
#include "profile/settings.h"

namespace game {

void LoseTable::needs(host::Needs& n) const {
    n("loseTable", loseTable);
    n("highScoreText", highScoreText);
    n("moneyTXT", moneyTXT);
    n("hpBar", hpBar);
}

void LoseTable::onStart() { startAds(ads(), settings::kBossGameId); }

void LoseTable::HandleShowResult(host::ShowResult) {}

void LoseTable::onFrame() {
    if (fightPaused(game())) return;
    if (!TapCubik::loseB || TapCubik::win) return;
    host::Prefs& store = prefs();
    BossRandomMoving::speed = 0;
    setShown(loseTable, true);
    setShown(hpBar, false);
    const std::int32_t score = SpawnBombs::score;
    if (score > SaveInformation::highScore) {
        SaveInformation::highScore = score;
        store.set("HighScore", score);
    }
    // Read afresh each frame before paying, so the write below never loses the payout: with 50
    // stored and a score of 7, the first frame writes 57 and later frames read and write 57 again.
    SaveInformation::money = store.get("Money");
    if (i == 0) {
        game().cues().post("bossLost", {});
        if (score != 0)
            SaveInformation::money = host::addSat(SaveInformation::money, score);
        else
            showAdvert(ads(), "rewardedVideo", &LoseTable::HandleShowResult);  // pays nothing
        i = 1;
    }
    store.set("Money", SaveInformation::money);
    setText(moneyTXT, withNumber("$", store.get("Money")));
    setText(highScoreText, withNumber("High score: ", store.get("HighScore")));
}

}  // namespace game
