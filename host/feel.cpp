/*
 * Reads the player's switches from the store and turns a cue's name into a pulse length, which
 * pulse then sends, or drops when the device, the switch or a zero length rules it out.
 */
#include "host/feel.h"

#include <algorithm>
#include <limits>

#include "host/prefs.h"

namespace host {

bool Feel::isKey(const std::string& key) {
    return std::any_of(kKeys.begin(), kKeys.end(), [&](const char* k) { return key == k; });
}

namespace {
bool onUnlessZero(const Prefs& p, const char* key) { return !p.has(key) || p.get(key) != 0; }
}  // namespace

bool Feel::sound(const Prefs& p) { return onUnlessZero(p, kSound); }
bool Feel::music(const Prefs& p) { return onUnlessZero(p, kMusic); }
bool Feel::vibration(const Prefs& p) { return onUnlessZero(p, kVibration); }

bool Feel::reduceMotion(const Prefs& p) const {
    // A stored 0 overrules the device's wish; only an absent key follows it.
    if (!p.has(kReduceMotion)) return asksReducedMotion;
    return p.get(kReduceMotion) == 1;
}

int Feel::pulseFor(const std::string& cue) {
    if (cue == "hit") return 40;
    if (cue == "lost" || cue == "bossLost") return 200;
    if (cue == "bossHit") return 60;
    return 0;
}

void Feel::pulse(int ms, const Prefs& p) {
    if (!canVibrate || !vibration(p) || ms <= 0) return;
    if (pulses_ < std::numeric_limits<std::int64_t>::max()) ++pulses_;
    lastPulse_ = ms;
    // Without a motor the pulse has still been counted, so pulses() and lastPulse() work there
    // too.
    if (motor) motor(ms);
}

}  // namespace host
