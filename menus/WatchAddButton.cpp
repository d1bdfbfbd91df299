/*
 * Requests a rewarded advert on release and adds LoseMenu::plusWatchMon to the stored money when
 * the result says it finished.
 */
#include "menus/WatchAddButton.h"

#include "host/game.h"
#include "host/prefs.h"
#include "menus/Adverts.h"
#include "menus/LoseMenu.h"
#include "menus/PressFeedback.h"
#include "profile/Saturate.h"
#include "scenes/settings.h"

namespace game {

void WatchAddButton::onStart() { startAds(ads(), settings::kLevelGameId); }

void WatchAddButton::onPointerPress() { pressFeedback(&object(), kSmallStep); }

void WatchAddButton::onPointerRelease() {
    releaseFeedback(&object(), kSmallStep);
    host::Prefs& store = prefs();
    showAdvert(ads(), "rewardedVideo", [&store](host::ShowResult r) { HandleShowResult(store, r); });
}

void WatchAddButton::HandleShowResult(host::Prefs& store, host::ShowResult result) {
    // The reward is read when the result arrives, not when the advert was requested. Other results
    // leave the store untouched.
    if (result == host::ShowResult::Finished) store.set("Money", addSat(store.get("Money"), LoseMenu::plusWatchMon));
}

}  // namespace game
