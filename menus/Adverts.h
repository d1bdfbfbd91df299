#pragma once
// menus/: buttons, the start scene, the main menu, both shops, the settings panel, the lose menu and adverts.
// Starting the ads service and showing one advert, the same wherever the game plays one.
#include <functional>
#include <string>

#include "host/ads.h"

namespace game {

// Asks is-supported and, when it answers yes, initialises with the identifier.
inline void startAds(host::Ads& ads, const std::string& gameId) {
    if (ads.isSupported()) ads.initialize(gameId, false);
}

// Shows an advert of the placement when one is ready and showable.
inline void showAdvert(host::Ads& ads, const std::string& placement, std::function<void(host::ShowResult)> finish) {
    if (!ads.isReady(placement)) return;
    host::ShowOptions options{std::move(finish)};
    const host::PlacementContent content = ads.placementContent(placement);
    if (content.showable) ads.show(content, std::move(options));
}

}  // namespace game
