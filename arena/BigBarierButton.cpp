/*
 * Runs the big barrier from button press to hiding. A press spends stock and sets isBigBarier;
 * onFrame then sees the flag, shows the barrier and starts a chain of two timers, StopB1 then
 * StopB2, and the second clears the state for another run.
 */
#include "arena/BigBarierButton.h"

#include <string>

#include "arena/Booster.h"
#include "arena/EffectHolder.h"
#include "arena/Params.h"
#include "host/game.h"
#include "host/prefs.h"

namespace game {

namespace {
constexpr float kAboveFloor = 11;
}  // namespace

void BigBarierButton::needs(host::Needs& n) const {
    n("square", square);
    n("xBariersText", xBariersText);
    n("barier", barier);
    n("pol", pol);
}

// Read once per start: a later change to the stored key does not show here, and the next spend
// overwrites it.
void BigBarierButton::onStart() { xBigBariers = prefs().get("xBigBariers"); }

void BigBarierButton::onPointerPress() {
    booster::pressed(find(square));
    // The stock copied at the start: the stored key follows the copy.
    booster::spendCopy(prefs(), "xBigBariers", xBigBariers, isBigBarier);
}

void BigBarierButton::onPointerRelease() { booster::released(find(square)); }

void BigBarierButton::onFrame() {
    setText(xBariersText, std::to_string(xBigBariers));
    host::Object* bar = find(barier);
    if (bar)
        if (host::Object* floor = find(pol))
            bar->setPosition({0, floor->position().y + kAboveFloor, bar->position().z});
    // i stays 1 until StopB2, so later frames of the same run do not start the timers again.
    if (isBigBarier && i == 0) {
        setShown(barier, true);
        i = 1;
        StopBigBArier();
    }
}

void BigBarierButton::StopBigBArier() { after(5, &BigBarierButton::StopB1); }

void BigBarierButton::StopB1() {
    setParam(find(BigBarierAnimation::bigBarierAnim), "BigBarier", 1);
    after(2, &BigBarierButton::StopB2);
}

void BigBarierButton::StopB2() {
    setParam(find(BigBarierAnimation::bigBarierAnim), "BigBarier", 0);
    setShown(barier, false);
    i = 0;
    isBigBarier = false;
}

}  // namespace game
