// Frame costs of the level scene, headless, and the store's traffic while the
// lose menu shows.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "bench/bare_mirror.h"
#include "bench/fresh_game.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Scenes.h"

namespace {

// A level run in a fresh game, as the driver makes it.
struct Run : bench::FreshGame {
    explicit Run(int level, int hearts = 3) {
        fields.restore();
        prefs.set("HighScore", 0);
        prefs.set("Attemps", 3);
        prefs.set("xHearts", hearts);
        prefs.set("Level", level);
        game.loadScene("1lvl");
        game.frame();
    }
};

// Level 4's second phase drops a bomb every 0.035 s: its busiest. The score is
// held inside the phase and the hearts refilled, so the run is never lost
// (a loss would end the wave and freeze the arena) and the arena stays full,
// its floor and walls moving and reddening as they do from level 4.
void holdLevel4Busy() {
    game::SpawnBombs::score = 1100;
    game::SaveInformation::xHearts = 3;
    game::RedBomb::lose = false;
}

// Whether the floor or a wall is playing its move.
bool arenaMoving(const host::Game& g) {
    for (const char* name : {"pol", "wall1", "wall2"}) {
        host::Object* o = g.findByName(name);
        if (o && o->animator() && o->animator()->getInteger(name) == 0) return true;
    }
    return false;
}

void BM_LevelFrame(benchmark::State& state) {
    Run run(1);
    for (int i = 0; i < 600; ++i) run.game.frame();
    for (auto _ : state) {
        game::RedBomb::lose = false;
        run.game.frame();
    }
}
BENCHMARK(BM_LevelFrame);

// Level 4 at its busiest against a bare Box2D world stepping the same bodies:
// the game's frames are timed, the bodies they made and removed recorded with
// where the game placed the bodies it moves (floor, walls, cube, barriers), and
// the same bodies then replayed, placed and stepped in the bare world, its steps
// timed too (a still arena would let the bombs on the floor sleep there).
// Reported: the game's time per frame, the bare world's, and their ratio.
void BM_Level4BusiestVsBareBox2d(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kWarmUp = 600;
    // 30 s: six wall steps, so the arena's share of moving frames is typical.
    constexpr int kFrames = 1800;
    double gameSeconds = 0, bareSeconds = 0, frames = 0, bodies = 0, moving = 0;
    for (auto _ : state) {
        Run run(4);
        for (int i = 0; i < kWarmUp; ++i) {
            holdLevel4Busy();
            run.game.frame();
        }
        bench::BareMirror mirror;
        mirror.apply(mirror.diff(run.game.physics().world()));
        std::vector<bench::BareMirror::Frame> recorded;
        recorded.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            holdLevel4Busy();
            const auto t0 = Clock::now();
            run.game.frame();
            gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            recorded.push_back(mirror.diff(run.game.physics().world()));
            bodies += static_cast<double>(run.game.physics().bodyCount());
            moving += arenaMoving(run.game) ? 1 : 0;
        }
        double owed = 0;
        for (const auto& f : recorded) {
            // Bodies made in a frame are in the world for that frame's steps.
            mirror.apply(f);
            const auto t0 = Clock::now();
            mirror.stepFrame(owed);
            bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        frames += kFrames;
        state.SetIterationTime(gameSeconds);
    }
    state.counters["game_us_per_frame"] = gameSeconds / frames * 1e6;
    state.counters["bare_box2d_us_per_frame"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = gameSeconds / bareSeconds;
    state.counters["bodies"] = bodies / frames;
    state.counters["arena_moving_share"] = moving / frames;
}
BENCHMARK(BM_Level4BusiestVsBareBox2d)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// While the lose menu shows, only the first lost frame books the run.
void BM_LoseMenuFrame(benchmark::State& state) {
    Run run(1);
    for (int i = 0; i < 120; ++i) run.game.frame();
    game::SpawnBombs::score = 150;
    game::RedBomb::lose = true;
    run.game.frame();
    const auto before = run.prefs.transactions();
    std::int64_t frames = 0;
    for (auto _ : state) {
        run.game.frame();
        ++frames;
    }
    state.counters["transactions_after_first_lost_frame"] =
        static_cast<double>(run.prefs.transactions() - before);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LoseMenuFrame);

}  // namespace
