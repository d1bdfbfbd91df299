/*
 * Turns a press into a temporary shrink of the player object. The press hands isScaling to the
 * booster code along with the stored count's name; onFrame sees the flag raised, shrinks the cube
 * and schedules StopScaling, which restores the size.
 */
#include "arena/SCalingButton.h"

#include <string>

#include "arena/Booster.h"
#include "host/game.h"
#include "host/prefs.h"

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
    booster::pressed(find(square));
    booster::spendStored(prefs(), "xScalings", isScaling);
}

void SCalingButton::onPointerRelease() { booster::released(find(square)); }

void SCalingButton::onFrame() {
    setText(xScalings, std::to_string(prefs().get("xScalings")));
    // i keeps a run to one shrink and one scheduled StopScaling, although isScaling stays true for
    // many frames.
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
