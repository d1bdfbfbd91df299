/*
 * Switches between the play display and the lose table, following RedBomb::lose on every frame.
 * The first frame of a loss also does the one-time work: the cue, the stored counters and perhaps
 * an advert. Labels, high score and money are then refreshed each frame from the score and the
 * store.
 */
#include "menus/LoseMenu.h"

#include "arena/TimeBomb.h"
#include "host/game.h"
#include "host/math.h"
#include "host/prefs.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "menus/Adverts.h"
#include "profile/SaveInformation.h"
#include "profile/Texts.h"
#include "profile/settings.h"

namespace game {

void LoseMenu::onStart() {
    o = 0;
    startAds(ads(), settings::kLevelGameId);
}

void LoseMenu::HandleShowResult(host::ShowResult) {}

void LoseMenu::onFrame() {
    auto& store = prefs();
    if (!RedBomb::lose) {
        setShown(scoreText, true);
        setShown(pauseButton, true);
        for (host::Ref r : {loseTable, loseScore, highscore, money, playbut, shopbut, wtchadbut, admontext, attemps})
            setShown(r, false);
        return;
    }
    if (o == 0) {
        game().cues().post("lost", {});
        const std::int32_t n = store.get("Attemps");
        setText(atText, withNumber("Attemps: ", n) + "/3");
        store.set("Attemps", host::addSat(n, -1));
        // The count restarts at 1 after an advert is due, so the next three losses raise it to 4
        // and the fourth asks again, whether or not an advert was ready.
        if (store.get("Deathes") > 3) {
            showAdvert(ads(), "video", &LoseMenu::HandleShowResult);
            store.set("Deathes", 0);
        }
        store.set("Deathes", host::addSat(store.get("Deathes"), 1));
        ++o;
    }
    setShown(scoreText, false);
    setShown(pauseButton, false);
    for (host::Ref r : {loseTable, loseScore, highscore, money, playbut, shopbut, wtchadbut, admontext})
        setShown(r, true);
    setShown(timePanel, false);
    TimeBomb::isActive = false;
    setShown(attemps, true);

    const std::int32_t s = SpawnBombs::score;
    setText(scoreTxt, withNumber("Score: ", s));
    plusWatchMon = host::mulSat(20, s);
    setText(wtchAdMOnText, withNumber("+ $", plusWatchMon));
    if (s > SaveInformation::highScore) {
        SaveInformation::highScore = s;
        store.set("HighScore", s);
    }
    setText(highScoreText, withNumber("High Score: ", SaveInformation::highScore));
    SaveInformation::money = store.get("Money");
    // Pays the run's reward once: a score of 100 adds $500. Later frames only write back the
    // balance just read.
    if (i == 0) {
        SaveInformation::money = host::addSat(SaveInformation::money, host::mulSat(5, s));
        ++i;
    }
    store.set("Money", SaveInformation::money);
    setText(moneyAfterLose, withNumber("$", store.get("Money")));
}

}  // namespace game
