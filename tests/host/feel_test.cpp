// The switches' reading rules and the vibration's pulses, through the motor
// the window gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/feel.h"
#include "host/prefs.h"

namespace {

// Checks how stored integers turn into switches, and when a cue reaches the vibration motor.
// Preferences are held in memory and passed into each call, so a changed value counts from the
// next call on, while the device's abilities are plain fields on the Feel object.
TEST(Feel, SwitchesReadTheirKeysWithTheirDefaults) {
    struct Case {
        std::optional<std::int32_t> stored;
        bool onUnlessZero;  // Sound, Music, Vibration
        bool reduce;        // ReduceMotion, where the device asks nothing
        bool reduceAsked;   // ReduceMotion, where the device asks for calm motion
    };
    // Sound, music and vibration are off only at 0, so a missing value, 2 or -3 means on. Reduced
    // motion is on only at exactly 1, and the device's wish counts only when nothing is stored: a
    // stored 0 overrides it.
    const std::vector<Case> cases{
        {std::nullopt, true, false, true}, {0, false, false, false}, {1, true, true, true},
        {-3, true, false, false},          {2, true, false, false},
    };
    for (const Case& c : cases) {
        host::MemoryPrefs p;
        if (c.stored)
            for (const char* k : host::Feel::kKeys) p.set(k, *c.stored);
        host::Feel f;
        EXPECT_EQ(host::Feel::sound(p), c.onUnlessZero);
        EXPECT_EQ(host::Feel::music(p), c.onUnlessZero);
        EXPECT_EQ(host::Feel::vibration(p), c.onUnlessZero);
        EXPECT_EQ(f.reduceMotion(p), c.reduce);
        f.asksReducedMotion = true;
        // 99 in the failure message stands for no stored value.
        EXPECT_EQ(f.reduceMotion(p), c.reduceAsked) << (c.stored ? *c.stored : 99);
    }
}

TEST(Feel, CuesGiveTheirPulsesOnlyWhereTheDeviceVibratesAndTheSwitchIsOn) {
    host::MemoryPrefs p;
    host::Feel f;
    std::vector<int> felt;
    // The motor is set before the first round, so the silence there comes from canVibrate being
    // false.
    f.motor = [&](int ms) { felt.push_back(ms); };
    const std::vector<std::string> cues{"hit", "lost", "bossLost", "bossHit", "heal", "money", "barrier",
                                        "slowtime", "landing", "press", "complete", "bossWin"};
    for (const std::string& c : cues) f.cued(c, p);
    EXPECT_TRUE(felt.empty());
    EXPECT_EQ(f.pulses(), 0);
    f.canVibrate = true;
    for (const std::string& c : cues) f.cued(c, p);
    // Twelve cues give four pulses, in cue order, and none left over from the silent round.
    EXPECT_EQ(felt, (std::vector<int>{40, 200, 200, 60}));
    EXPECT_EQ(f.pulses(), 4);
    p.set(host::Feel::kVibration, 0);
    f.cued("hit", p);
    EXPECT_EQ(f.pulses(), 4);
    // Any value but 0 is on, so -3 lets the fifth pulse through.
    p.set(host::Feel::kVibration, -3);
    f.cued("hit", p);
    EXPECT_EQ(f.pulses(), 5);
    EXPECT_EQ(f.lastPulse(), 40);
    // Loading a scene starts the pulse count again from 0.
    f.sceneLoaded();
    EXPECT_EQ(f.pulses(), 0);
}

}  // namespace
