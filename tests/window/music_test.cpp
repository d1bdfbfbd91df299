// The music's loops and the mixer that fades between them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/sdl/music.h"

namespace {

using host::sdl::kMusicRate;
using host::sdl::Mixer;
using host::sdl::Samples;

TEST(Music, EveryLoopIsShortAudibleUnclippedAndTheLevelsQuickenBy8PercentEach) {
    for (const std::string& name : host::sdl::musicLoops()) {
        const Samples s = host::sdl::synthesiseLoop(name);
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_LE(s.size(), static_cast<std::size_t>(8 * kMusicRate)) << name << " lasts over 8 s";
        EXPECT_GE(s.size(), static_cast<std::size_t>(2 * kMusicRate)) << name << " lasts under 2 s";
        int peak = 0;
        for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000) << name;
        EXPECT_LT(peak, 32767) << name << " clips";
        // Under the effects: well below full scale, so a chime stays clear.
        EXPECT_LT(peak, 16000) << name;
    }
    EXPECT_TRUE(host::sdl::synthesiseLoop("level5").empty());
    for (int level = 2; level <= 4; ++level) {
        const std::string a = "level" + std::to_string(level - 1), b = "level" + std::to_string(level);
        EXPECT_NEAR(host::sdl::loopTempo(b) / host::sdl::loopTempo(a), 1.08f, 1e-4f) << b;
        const double ratio = static_cast<double>(host::sdl::synthesiseLoop(a).size()) /
                             static_cast<double>(host::sdl::synthesiseLoop(b).size());
        EXPECT_NEAR(ratio, 1.08, 0.002) << b;
    }
}

// The mean absolute level of n samples mixed now.
double level(Mixer& m, std::size_t n) {
    std::vector<std::int16_t> out(n);
    m.mix(out.data(), n);
    double sum = 0;
    for (std::int16_t v : out) sum += std::abs(static_cast<int>(v));
    return sum / static_cast<double>(n);
}

TEST(Music, AChangeOfLoopFadesOverHalfASecondAndNoneFadesToSilence) {
    const Samples menu = host::sdl::synthesiseLoop("menu");
    const Samples boss = host::sdl::synthesiseLoop("boss");
    Mixer m;
    m.setMusic(&menu);
    // It comes in over the fade, not at once.
    const double first = level(m, kMusicRate / 20);
    (void)level(m, kMusicRate);
    const double full = level(m, kMusicRate / 20);
    EXPECT_LT(first, full * 0.4);
    // The same loop again goes on as it is.
    m.setMusic(&menu);
    EXPECT_GT(level(m, kMusicRate / 20), full * 0.5);
    // None: silent after the fade, still sounding within it.
    m.setMusic(nullptr);
    EXPECT_GT(level(m, kMusicRate / 10), 0);
    (void)level(m, kMusicRate / 2);
    EXPECT_EQ(level(m, kMusicRate / 10), 0);
    // A loop that changes mid-fade: after half a second only the new one sounds.
    m.setMusic(&menu);
    (void)level(m, kMusicRate);
    m.setMusic(&boss);
    (void)level(m, kMusicRate / 2 + 10);
    Mixer alone;
    alone.setMusic(&boss);
    (void)level(alone, kMusicRate / 2 + 10);
    std::vector<std::int16_t> a(1000), b(1000);
    m.mix(a.data(), a.size());
    alone.mix(b.data(), b.size());
    EXPECT_EQ(a, b);
}

TEST(Music, EffectsPlayOverTheMusicAndABurstOfOneEffectPlaysOnce) {
    const Samples loop = host::sdl::synthesiseLoop("level1");
    const Samples click(2000, 1000);
    Mixer music, both;
    music.setMusic(&loop);
    both.setMusic(&loop);
    both.start(&click);
    both.start(&click);  // the same frame's second: not a second voice
    EXPECT_EQ(both.voices(), 1u);
    std::vector<std::int16_t> a(3000), b(3000);
    music.mix(a.data(), a.size());
    both.mix(b.data(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i] - a[i], i < click.size() ? 1000 : 0) << i;
    EXPECT_EQ(both.voices(), 0u);
    // At most kVoices effects at once: the oldest makes room.
    std::vector<Samples> many(Mixer::kVoices + 4, Samples(500, 10));
    for (const Samples& e : many) both.start(&e);
    EXPECT_EQ(both.voices(), Mixer::kVoices);
}

}  // namespace
