// The synthesised effects: one for every cue that sounds, short, audible and
// not clipped; and a sound without an audio device is silent and harmless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "host/cues.h"
#include "host/sdl/sound.h"

namespace {

TEST(Sound, EveryCueThatSoundsHasAShortAudibleEffectOfItsOwn) {
    const auto effects = host::sdl::synthesiseEffects();
    std::set<host::sdl::Samples> distinct;
    for (const char* cue : {"landing", "hit", "heal", "money", "barrier", "slowtime", "press", "complete", "lost",
                            "bossHit", "bossWin", "purchase"}) {
        const auto it = effects.find(cue);
        ASSERT_NE(it, effects.end()) << cue;
        const host::sdl::Samples& s = it->second;
        EXPECT_GT(s.size(), 0u) << cue;
        EXPECT_LE(s.size(), static_cast<std::size_t>(host::sdl::Sound::kRate)) << cue << " lasts over a second";
        int peak = 0;
        for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000) << cue << " is too quiet";
        EXPECT_LT(peak, 32767) << cue << " clips";
        distinct.insert(s);
    }
    // The purchase chimes as money does; every other cue sounds its own.
    EXPECT_EQ(distinct.size(), 11u);
    EXPECT_EQ(effects.count("drop"), 0u);  // a special bomb on the floor is silent
}

TEST(Sound, WithoutAnAudioDeviceItIsSilentAndTakesCuesAllTheSame) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);  // no driver: no device
    {
        host::sdl::Sound sound;
        EXPECT_FALSE(sound.open());
        std::uint64_t frame = 3;
        host::Cues cues(frame);
        cues.post("landing", {});
        sound.play(cues);
        sound.hold(true);
        sound.setOn(false);
        EXPECT_FALSE(sound.on());
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
