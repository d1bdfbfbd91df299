/*
 * A release shows a rewarded advert, and its result handler adds the lose menu's reward to the
 * stored money.
 */
#include "menus/WatchAddButton.h"

#include "host/game.h"
#include "host/math.h"
#include "host/prefs.h"
#include "host/press.h"
#include "menus/Adverts.h"
#include "menus/LoseMenu.h"
#include "profile/settings.h"

namespace game {

void WatchAddButton::onStart() { startAds(ads(), settings::kLevelGameId); }

void WatchAddButton::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void WatchAddButton::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    host::Prefs& store = prefs();
    // The callback captures the store by reference and nothing of this button, so the store must
    // outlive the advert.
    showAdvert(ads(), "rewardedVideo", [&store](host::ShowResult r) { HandleShowResult(store, r); });
}

void WatchAddButton::HandleShowResult(host::Prefs& store, host::ShowResult result) {
    // The reward is read when the result arrives, not when the advert starts; any other result
    // pays nothing.
    if (result == host::ShowResult::Finished) store.set("Money", host::addSat(store.get("Money"), LoseMenu::plusWatchMon));
}

}  // namespace game
