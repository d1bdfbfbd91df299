// Frame costs of the level scene, headless, and the store's traffic while the
// lose menu shows.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Level 4 at its busiest against a bare Box2D world doing the same physics, in
// one loop that alternates a game frame and a bare frame, each timed:
// - the bare world steps as often as the game does in that frame (by game time:
//   a slow-time frame owes fewer steps), at the time scale the frame ran at;
// - it makes and removes the bodies the game made and removed in that frame,
//   and moves the bodies the game moved (floor, walls, cube, barriers), timed;
// - the argument: with 0, the bare world steps alone (its bodies made in the
//   game's order, so both hold about the same contacts); with N, before each
//   bare frame (untimed) any dynamic body that has drifted more than N
//   thousandths of a unit from where the game's stood is put back, which keeps
//   the contacts the same but costs the bare world's next step the moved
//   proxies (so that figure flatters the game a little).
// Reported: the time of each per frame and their ratio, the steps and touching
// contacts per frame of each, the share of slow-time frames, and how many
// bodies a frame put back.
// Counts the game's physics ticks; one virtual call a tick is all it adds.
struct TickCounter : host::Script {
    std::int64_t ticks = 0;
    void onPhysics() override { ++ticks; }
};

void BM_Level4BusiestVsBareBox2d(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kWarmUp = 600;
    // 30 s: six wall steps, so the arena's share of moving frames is typical.
    constexpr int kFrames = 1800;
    double gameSeconds = 0, bareSeconds = 0, frames = 0, bodies = 0, moving = 0, slow = 0;
    double gameSteps = 0, bareSteps = 0, gameContacts = 0, bareContacts = 0, synced = 0;
    std::vector<double> ratios;  // one an iteration: a load spike moves one, not the median
    for (auto _ : state) {
        const double gameBefore = gameSeconds;
        const double bareBefore = bareSeconds;
        Run run(4);
        for (int i = 0; i < kWarmUp; ++i) {
            holdLevel4Busy();
            run.game.frame();
        }
        b2World& world = run.game.physics().world();
        TickCounter& ticks = run.game.create(host::ObjectDef{}).add<TickCounter>();
        run.game.frame();
        bench::BareMirror mirror;
        mirror.apply(mirror.diff(world));
        double owed = 0;
        for (int i = 0; i < kFrames; ++i) {
            holdLevel4Busy();
            const float scale = run.game.timeScale();
            const bench::BareMirror::States before = bench::BareMirror::dynamicStates(world);
            const std::int64_t ticksBefore = ticks.ticks;
            auto t0 = Clock::now();
            run.game.frame();
            gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            gameContacts += bench::BareMirror::touching(world);
            gameSteps += static_cast<double>(ticks.ticks - ticksBefore);

            if (state.range(0) > 0) synced += mirror.syncTo(before, static_cast<float>(state.range(0)) / 1000.0f);
            const bench::BareMirror::Frame made = mirror.diff(world);
            t0 = Clock::now();
            bareSteps += mirror.stepFrame(owed, scale);
            mirror.apply(made);
            bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            bareContacts += bench::BareMirror::touching(mirror.world());

            bodies += static_cast<double>(run.game.physics().bodyCount());
            moving += arenaMoving(run.game) ? 1 : 0;
            slow += scale < 1 ? 1 : 0;
        }
        frames += kFrames;
        ratios.push_back((gameSeconds - gameBefore) / (bareSeconds - bareBefore));
        state.SetIterationTime(gameSeconds - gameBefore);
    }
    state.counters["game_us_per_frame"] = gameSeconds / frames * 1e6;
    state.counters["bare_box2d_us_per_frame"] = bareSeconds / frames * 1e6;
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["ratio_of_sums"] = gameSeconds / bareSeconds;
    state.counters["ratio_lowest"] = ratios.empty() ? 0 : ratios.front();
    state.counters["ratio_highest"] = ratios.empty() ? 0 : ratios.back();
    state.counters["game_steps_per_frame"] = gameSteps / frames;
    state.counters["bare_steps_per_frame"] = bareSteps / frames;
    state.counters["game_contacts_per_frame"] = gameContacts / frames;
    state.counters["bare_contacts_per_frame"] = bareContacts / frames;
    state.counters["slow_time_share"] = slow / frames;
    state.counters["put_back_per_frame"] = synced / frames;
    state.counters["bodies"] = bodies / frames;
    state.counters["arena_moving_share"] = moving / frames;
}
BENCHMARK(BM_Level4BusiestVsBareBox2d)->Arg(0)->Arg(100)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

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
