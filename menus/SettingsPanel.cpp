/*
 * Draws the settings panel from one shared open flag. The gear and the close button only set that
 * flag, and the panel's next frame shows or hides its parts. The switches keep no state of their
 * own: they read the setting anew for each caption and store the opposite on release.
 */
#include "menus/SettingsPanel.h"

#include "host/feel.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/press.h"
#include "level/SpawnBombs.h"

namespace game {

void SettingsPanel::onStart() {
    // The flag is static and outlives a scene, so each panel closes it as it starts.
    open = false;
    show();
}

void SettingsPanel::onFrame() { show(); }

void SettingsPanel::show() const {
    for (host::Ref r : parts) setShown(r, open);
    const bool vibrates = game().feel().canVibrate;
    // Comes after the loop, so it has the last word if the switch is also among the parts.
    setShown(vibrationSwitch, open && vibrates);
    float y = top;
    for (host::Ref r : rows) {
        // Skipped before y moves on: with top 2 and step 1, the rows around a hidden switch land
        // at 2 and 1.
        if (r == vibrationSwitch && !vibrates) continue;
        if (host::Object* o = find(r)) o->setLocalPosition({0, y, 0});
        y -= step;
    }
}

void SettingsButton::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void SettingsButton::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    SettingsPanel::open = true;
}

void SettingsClose::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void SettingsClose::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    SettingsPanel::open = false;
}

bool SettingSwitch::on() const {
    const host::Feel& f = game().feel();
    if (key == host::Feel::kReduceMotion) return f.reduceMotion(prefs());
    if (key == host::Feel::kMusic) return host::Feel::music(prefs());
    if (key == host::Feel::kVibration) return host::Feel::vibration(prefs());
    // Any key other than the three above is read as the sound setting.
    return host::Feel::sound(prefs());
}

void SettingSwitch::show() const { setText(caption, label + (on() ? ": on" : ": off")); }

void SettingSwitch::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void SettingSwitch::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    // Stores the opposite of what on() reports, so even an absent key flips from the state its
    // caption shows.
    prefs().set(key, on() ? 0 : 1);
    show();
}

void TutorialAgainButton::show() const {
    setText(caption, SpawnBombs::tutorialAgain ? "Tutorial: at the next Play" : "Show the tutorial again");
}

void TutorialAgainButton::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void TutorialAgainButton::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    SpawnBombs::tutorialAgain = !SpawnBombs::tutorialAgain;
    show();
}

}  // namespace game
