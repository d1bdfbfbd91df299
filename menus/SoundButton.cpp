/*
 * Keeps no copy of the setting: the caption and the toggle both ask on(), which reads the store.
 */
#include "menus/SoundButton.h"

#include "host/prefs.h"
#include "host/press.h"
#include "host/session.h"

namespace game {

bool SoundButton::on() const {
    const host::Prefs& p = prefs();
    // An absent key must count as on, so presence is tested before the value.
    return !p.has(host::Session::kSoundKey) || p.get(host::Session::kSoundKey) != 0;
}

void SoundButton::show() const { setText(caption, on() ? "Sound: on" : "Sound: off"); }

void SoundButton::onStart() { show(); }

void SoundButton::onFrame() { show(); }

void SoundButton::onPointerPress() { host::pressFeedback(&object(), host::kSmallStep); }

void SoundButton::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    // With the key absent on() is true, so the first release stores 0.
    prefs().set(host::Session::kSoundKey, on() ? 0 : 1);
    show();
}

}  // namespace game
