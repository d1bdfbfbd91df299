// Whole bot runs headless, from an empty store in memory to the boss: how many
// a second the soak can play.
#include <benchmark/benchmark.h>

#include "bot/Run.h"
#include "host/prefs.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

void BM_BotRun(benchmark::State& state) {
    const game::FieldSnapshot fields;
    std::uint64_t seed = 1, frames = 0, runs = 0;
    for (auto _ : state) {
        fields.restore();
        host::MemoryPrefs prefs;
        const bot::Outcome o = bot::playRun(game::makeGame(), prefs, seed++);
        if (o.broken || o.stuck) state.SkipWithError(bot::describe(runs + 1, seed - 1, o).c_str());
        frames += o.frames;
        ++runs;
    }
    fields.restore();
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames/run"] = static_cast<double>(frames) / static_cast<double>(runs ? runs : 1);
}
BENCHMARK(BM_BotRun)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
