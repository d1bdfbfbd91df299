// The mixer's share of a core: one second of audio mixed with the music
// fading from one loop to the next and the effects' voices all busy, as the
// sound device's callback mixes it (512 samples a call). The counter
// "core_share" is the CPU time per second of audio (the target: at most 0.02).
#include <benchmark/benchmark.h>

#include <vector>

#include "host/sdl/music.h"

namespace {

void BM_MixerShare(benchmark::State& state) {
    using host::sdl::Mixer;
    const host::sdl::Samples menu = host::sdl::synthesiseLoop("menu");
    const host::sdl::Samples level = host::sdl::synthesiseLoop("level4");
    const host::sdl::Samples effect(host::sdl::kMusicRate / 4, 3000);
    std::vector<host::sdl::Samples> effects(Mixer::kVoices, effect);
    Mixer m;
    m.setMusic(&menu);
    std::vector<std::int16_t> out(512);
    bool toLevel = true;
    for (auto _ : state) {
        // One second of audio: a change of loop (a fade) and every voice started.
        m.setMusic(toLevel ? &level : &menu);
        toLevel = !toLevel;
        for (const auto& e : effects) m.start(&e);
        for (int k = 0; k < host::sdl::kMusicRate / 512; ++k) {
            m.mix(out.data(), out.size());
            if (k % 20 == 0)
                for (const auto& e : effects) m.start(&e);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration is one second of audio: its CPU time is the share of a core.
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixerShare)->Unit(benchmark::kMillisecond);

}  // namespace
