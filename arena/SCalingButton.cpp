#include "arena/SCalingButton.h"

#include <string>

#include "host/game.h"
#include "host/prefs.h"
#include "host/press.h"
#include "level/RedBomb.h"

namespace game {

namespace {
constexpr float kSmall = 0.7f;
constexpr float kRunSeconds = 3;
}  // namespace

void SCalingButton::needs(host::Needs& n) const {
    n("square", square);
    n("xScalings", xScalings);
    n("player", player);
}

void SCalingButton::onStart() { isScaling = false; }

void SCalingButton::onPointerPress() {
    host::pressFeedback(find(square), host::kBoosterStep);
    // The button stays beside the lose panel: a run that is over spends nothing.
    if (RedBomb::lose) return;
    const std::int32_t stock = prefs().get("xScalings");
    if (stock >= 1 && !isScaling) {
        prefs().set("xScalings", stock - 1);
        isScaling = true;
    }
}

void SCalingButton::onPointerRelease() { host::releaseFeedback(find(square), host::kBoosterStep); }

void SCalingButton::onFrame() {
    setText(xScalings, std::to_string(prefs().get("xScalings")));
    if (isScaling && i == 0) {
        i = 1;
        if (host::Object* cube = find(player)) cube->setLocalScale({kSmall, kSmall, 1});
        after(kRunSeconds, &SCalingButton::StopScaling);
    }
}

void SCalingButton::StopScaling() {
    if (host::Object* cube = find(player)) cube->setLocalScale({1, 1, 1});
    i = 0;
    isScaling = false;
}

}  // namespace game
