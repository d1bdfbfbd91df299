#pragma once
// How the game feels beyond the picture: the player's switches kept in the
// store, what the device can do (vibrate, ask for calm motion) and the
// vibration pulses the game sends.
//
// The switches are written only when the player changes them and read with
// their defaults while absent, so a profile without them loads unchanged:
//   "Sound", "Music", "Vibration"  0 off, any other value on (absent: on)
//   "ReduceMotion"                 1 on, any other value off (absent: what the
//                                  device asks for, off where it asks nothing)
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace host {

class Prefs;

class Feel {
public:
    static constexpr const char* kSound = "Sound";
    static constexpr const char* kMusic = "Music";
    static constexpr const char* kVibration = "Vibration";
    static constexpr const char* kReduceMotion = "ReduceMotion";
    static constexpr std::array<const char*, 4> kKeys{kSound, kMusic, kVibration, kReduceMotion};
    static bool isKey(const std::string& key);

    static bool sound(const Prefs& p);
    static bool music(const Prefs& p);
    static bool vibration(const Prefs& p);
    bool reduceMotion(const Prefs& p) const;

    // What the device offers; the platform sets them (the driver by command).
    bool canVibrate = false;
    bool asksReducedMotion = false;

    // The pulse a cue gives: 40 ms for a heart lost ("hit"), 200 ms for a run
    // or the boss fight lost ("lost", "bossLost"), 60 ms for the player's tap
    // that hurts the boss ("bossHit"); 0 for every other cue (catches among them).
    static int pulseFor(const std::string& cue);
    void cued(const std::string& cue, const Prefs& p) { pulse(pulseFor(cue), p); }
    // Sends a pulse of `ms` milliseconds when the device can vibrate and the
    // switch is on; the motor is the platform's (none in the driver).
    void pulse(int ms, const Prefs& p);
    std::function<void(int ms)> motor;
    // Pulses sent since the scene loaded, and the last one's length.
    std::int64_t pulses() const { return pulses_; }
    int lastPulse() const { return lastPulse_; }
    void sceneLoaded() { pulses_ = 0; }

private:
    std::int64_t pulses_ = 0;
    int lastPulse_ = 0;
};

}  // namespace host
