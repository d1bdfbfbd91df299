// A boss-scene frame at its busiest, headless, against a bare Box2D world
// with the same bodies, moved the same way, stepped as often, and the same
// pairwise overlap test of the same kinematic bodies after each step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bench/bare_mirror.h"
#include "bench/fresh_game.h"
#include "boss/Boss.h"
#include "boss/Bullet.h"
#include "boss/TapCubik.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Scenes.h"

namespace {

using game::Boss;
using game::TapCubik;

constexpr int kFlying = 20;
constexpr int kParked = 100;

// The fight held in stage 3 (the boss charging, its spikes out) and never
// lost, so every frame does the whole fight's work.
void holdBusy() {
    TapCubik::bossSTAGE = 3;
    TapCubik::bossLOSE = false;
    TapCubik::loseB = false;
    Boss::isGameBoss = true;
}

// The boss scene with ten beams down, 100 bullets resting on their spot and
// 20 that never stop homing on the cube.
struct BusyBoss : bench::FreshGame {
    BusyBoss() {
        fields.restore();
        prefs.set("HighScore", 0);
        game.log().echo(false);
        game.loadScene("Boss");
        game.frame();
        holdBusy();
        const host::TemplateId bullet = game.findTemplate("Bullet");
        for (int i = 0; i < kParked; ++i) game.instantiate(bullet, {static_cast<float>(i % 10) - 5, 1, 5});
        for (int i = 0; i < 600; ++i) {  // homing, then on the spot
            holdBusy();
            game.frame();
        }
        for (int i = 0; i < kFlying; ++i) {
            host::Object& b = game.instantiate(bullet, {static_cast<float>(i) - 10, 2, 5});
            b.script<game::Bullet>()->startWaittime = 1e9f;
        }
        for (host::Object* o : game.objects())
            if (o->name().rfind("Lazer", 0) == 0 && o->name().rfind("LazerTriangle", 0) != 0)
                o->setPosition({o->position().x, 0, 9});
        for (int i = 0; i < 180; ++i) {  // the spikes stand out
            holdBusy();
            game.frame();
        }
    }
};

// Counts the game's physics ticks; one virtual call a tick is all it adds.
struct TickCounter : host::Script {
    std::int64_t ticks = 0;
    void onPhysics() override { ++ticks; }
};

// One loop alternates a game frame and a bare frame, each timed. The bare
// world steps as often as the game's did in that frame, makes, removes and
// moves the bodies the game made, removed and moved, and after each step tests
// every pair of its kinematic bodies whose boxes touch with b2TestOverlap, as
// the host does: the same bodies as the game's overlap test (the cube, the
// boss, ten beams and the 20 flying bullets; the parked ones are in neither
// world). Reported: the time of each per frame and their ratio, the bodies
// each tests, and the overlaps that began in each.
void BM_BossBusiestVsBareBox2d(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 600;
    double gameSeconds = 0, bareSeconds = 0, frames = 0, bodies = 0, tested = 0, bareTested = 0;
    double gameSteps = 0, bareSteps = 0;
    std::int64_t bareBegun = 0;
    std::vector<double> ratios;  // one an iteration: a load spike moves one, not the median
    for (auto _ : state) {
        const double gameBefore = gameSeconds;
        const double bareBefore = bareSeconds;
        BusyBoss run;
        host::Physics& physics = run.game.physics();
        b2World& world = physics.world();
        TickCounter& ticks = run.game.create(host::ObjectDef{}).add<TickCounter>();
        holdBusy();
        run.game.frame();
        bench::BareMirror mirror;
        mirror.testKinematicPairs(true);
        mirror.apply(mirror.diff(world));
        double owed = 0;
        for (int i = 0; i < kFrames; ++i) {
            holdBusy();
            const float scale = run.game.timeScale();
            const std::int64_t ticksBefore = ticks.ticks;
            auto t0 = Clock::now();
            run.game.frame();
            gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            gameSteps += static_cast<double>(ticks.ticks - ticksBefore);
            bodies += static_cast<double>(physics.bodyCount());
            tested += static_cast<double>(physics.overlapTested());

            const bench::BareMirror::Frame made = mirror.diff(world);
            t0 = Clock::now();
            bareSteps += mirror.stepFrame(owed, scale);
            mirror.apply(made);
            bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            bareTested += static_cast<double>(mirror.kinematicTested());
        }
        bareBegun += mirror.overlapsBegun();
        frames += kFrames;
        state.counters["parked"] = static_cast<double>(run.game.live("Bullet") - kFlying);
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
    state.counters["bodies"] = bodies / frames;
    state.counters["overlap_tested"] = tested / frames;
    state.counters["bare_overlap_tested"] = bareTested / frames;
    state.counters["game_steps_per_frame"] = gameSteps / frames;
    state.counters["bare_steps_per_frame"] = bareSteps / frames;
    state.counters["bare_overlaps_begun_per_frame"] = static_cast<double>(bareBegun) / frames;
}
BENCHMARK(BM_BossBusiestVsBareBox2d)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_BossBusiestFrame(benchmark::State& state) {
    BusyBoss run;
    for (auto _ : state) {
        holdBusy();
        run.game.frame();
    }
    state.counters["overlap_tested"] = static_cast<double>(run.game.physics().overlapTested());
    state.counters["active_objects"] = static_cast<double>(run.game.activeObjects());
}
BENCHMARK(BM_BossBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
