#pragma once
// Plays a rewarded advert; one watched to the end pays the lose menu's reward.
#include <cstdint>
#include "host/ads.h"
#include "host/prefs.h"
#include "host/script.h"

namespace game {

class WatchAddButton : public host::Script {
public:
    void onStart() override;
    void onPointerPress() override;
    void onPointerRelease() override;
    // Pays the lose menu's reward for an advert watched to the end. It needs
    // only the store, so a result that comes after the scene is gone still pays.
    static void HandleShowResult(host::Prefs& store, host::ShowResult result);
};

}  // namespace game
