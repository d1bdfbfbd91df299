/*
 * Draws the hearts and the money pop-up from state that other scripts change. onCreate lays out
 * the row for the stored heart count and keeps that count; onFrame then shows or hides hearts from
 * SaveInformation::xHearts and RedBomb::lose. MoneyBomb raises moneyBomb, onFrame opens the
 * pop-up, and HJGYTU closes it and makes it ready for the next catch.
 */
#include "level/TapCube.h"

#include "host/game.h"
#include "host/prefs.h"
#include "level/MoneyBomb.h"
#include "level/RedBomb.h"
#include "profile/SaveInformation.h"

namespace game {

namespace {
struct Layout {
    int shownUpTo;  // entries 0 .. shownUpTo - 1 shown, the rest of 0 to 5 hidden
    host::Vec3 panelScale;
    host::Vec3 panelPosition;
};
}  // namespace

void TapCube::onCreate() {
    setShown(plusText, false);
    startXHearts = prefs().get("xHearts");
    const std::int32_t stored = prefs().get("xHearts");
    // Six slot entries and the panel at index 6 are all needed; onFrame makes the same size check
    // before it touches the hearts.
    if (stored <= 0 || hearts.size() < 7) return;
    static constexpr Layout layouts[] = {
        {2, {1, 1.4f, 1}, {-3.3f, 0.22f, 54.6f}},
        {4, {2.1f, 1.4f, 1}, {-2.8f, 0.22f, 54.6f}},
        {6, {3.4f, 1.4f, 1.4f}, {-2.26f, 0.22f, 54.6f}},
    };
    // A stored 2 picks the second layout, which shows entries 0 to 3; 3 or more picks the last.
    const Layout& l = layouts[stored >= 3 ? 2 : stored - 1];
    for (int k = 0; k < 6; ++k) setShown(hearts[k], k < l.shownUpTo);
    if (host::Object* panel = find(hearts[6])) {
        panel->setLocalScale(l.panelScale);
        panel->setPosition(l.panelPosition);
    }
}

void TapCube::onFrame() {
    // The flag stays up for as long as the pop-up shows, so i keeps the next frames from opening
    // it and booking its end again.
    if (moneyBomb && i == 0) {
        i = 1;
        setShown(plusText, true);
        setShown(ps1, true);
        setText(plusTextic, "+$" + std::to_string(MoneyBomb::plus));
        after(1.4f, &TapCube::HJGYTU);
    }
    if (hearts.size() < 7) return;
    const bool lost = RedBomb::lose;
    const std::int32_t h = SaveInformation::xHearts;
    auto show = [&](int k, bool on) { setShown(hearts[k], on); };
    // With one slot the heart follows the loss flag alone.
    if (startXHearts == 1) show(0, !lost);
    if (startXHearts == 2) {
        if (h == 1) {
            show(2, false);
            show(0, true);
        }
        // Comes after the h == 1 case because a wall can end the run with hearts left: the heart
        // shown just above must be hidden again.
        if (lost) {
            show(0, false);
            show(2, false);
        } else if (h == 2) {
            show(2, true);
            show(0, true);
        }
    }
    // Hearts go in the order 4, 2, 0. From 3 down to 2 only entry 4 is hidden, and a heal back to
    // 3 shows it again.
    if (startXHearts == 3) {
        if (h == 2) {
            show(4, false);
            show(0, true);
            show(2, true);
        }
        if (h == 1) {
            show(4, false);
            show(2, false);
            show(0, true);
        }
        if (lost) {
            show(0, false);
            show(2, false);
            show(4, false);
        } else if (h == 3) {
            show(4, true);
            show(0, true);
            show(2, true);
        }
    }
}

void TapCube::HJGYTU() {
    setShown(ps1, false);
    setShown(plusText, false);
    moneyBomb = false;
    i = 0;
}

}  // namespace game
