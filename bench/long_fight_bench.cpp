// A boss fight of any length costs the same each frame: a fight held going for
// an hour against the first six minutes of it, and 100 bot fights played back
// to back, the first ten against the last ten. CPU time of this thread.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/fresh_game.h"
#include "boss/Boss.h"
#include "boss/TapCubik.h"
#include "bot/Run.h"
#include "host/game.h"
#include "profile/Fields.h"

namespace {

using game::Boss;
using game::TapCubik;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double residentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Every 5 s the fight is set back to stage 3 (the boss charging), never lost (the
// cube kept out of every attack's reach), never won (no tap stops the cursor);
// in between the game chooses its stages itself.
void holdGoing(host::Game& g, std::uint64_t frame) {
    if (frame % 300 == 0) {
        TapCubik::bossSTAGE = 3;
        Boss::isGameBoss = true;
    }
    TapCubik::bossLOSE = TapCubik::loseB = TapCubik::win = false;
    if (host::Object* cube = g.findByName("player")) cube->setPosition({0, -60, 0});
}

// An hour of fight (216,000 frames), its first six minutes (21,600) and its last
// six timed apart; the bullets must pile up as the game makes them, or the
// benchmark proves nothing.
void BM_BossFightHourVsSixMinutes(benchmark::State& state) {
    constexpr std::uint64_t kSix = 21'600, kHour = 216'000;
    for (auto _ : state) {
        bench::FreshGame run;
        run.fields.restore();
        run.game.log().echo(false);
        run.game.loadScene("Boss");
        run.game.frame();
        double first = 0, last = 0, all = 0, rssSix = 0;
        std::int64_t bulletsSix = 0;
        std::size_t activeSix = 0, bodiesSix = 0;
        const double rssStart = residentKb();
        for (std::uint64_t f = 0; f < kHour; ++f) {
            holdGoing(run.game, f);
            const double t0 = cpuSeconds();
            run.game.frame();
            const double d = cpuSeconds() - t0;
            all += d;
            if (f < kSix) first += d;
            if (f >= kHour - kSix) last += d;
            if (f + 1 == kSix) {
                bulletsSix = run.game.live("Bullet");
                activeSix = run.game.activeObjects();
                bodiesSix = run.game.physics().bodyCount();
                rssSix = residentKb();
            }
        }
        const std::int64_t bullets = run.game.live("Bullet");
        if (bullets <= bulletsSix || bulletsSix == 0) state.SkipWithError("the bullets did not pile up");
        state.counters["six_min_us_per_frame"] = first / kSix * 1e6;
        state.counters["hour_us_per_frame"] = all / kHour * 1e6;
        state.counters["last_six_min_us_per_frame"] = last / kSix * 1e6;
        state.counters["hour_vs_six_min"] = (all / kHour) / (first / kSix);
        state.counters["last_vs_first_six_min"] = last / first;
        state.counters["bullets_at_six_min"] = static_cast<double>(bulletsSix);
        state.counters["bullets_at_hour"] = static_cast<double>(bullets);
        state.counters["active_objects_six_min"] = static_cast<double>(activeSix);
        state.counters["active_objects_hour"] = static_cast<double>(run.game.activeObjects());
        state.counters["bodies_six_min"] = static_cast<double>(bodiesSix);
        state.counters["bodies_hour"] = static_cast<double>(run.game.physics().bodyCount());
        state.counters["rss_growth_after_six_min_kb"] = residentKb() - rssSix;
        state.counters["rss_growth_kb"] = residentKb() - rssStart;
        state.counters["rss_kb_per_bullet_after_six_min"] =
            (residentKb() - rssSix) / static_cast<double>(bullets - bulletsSix);
    }
}
BENCHMARK(BM_BossFightHourVsSixMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

// 100 bot runs back to back, each to the end of its boss fight: the CPU time of
// a boss-scene frame in the first ten fights against the last ten, and the
// resident memory after the first ten against after the hundredth.
void BM_HundredBotFights(benchmark::State& state) {
    constexpr int kFights = 100, kTen = 10;
    for (auto _ : state) {
        const game::FieldSnapshot fields;
        double firstCpu = 0, lastCpu = 0, rssTen = 0;
        std::uint64_t firstFrames = 0, lastFrames = 0, bullets = 0;
        for (int k = 0; k < kFights; ++k) {
            fields.restore();
            host::MemoryPrefs prefs;
            double cpu = 0;
            std::uint64_t frames = 0;
            std::int64_t spawned = 0;
            const bot::FrameRunner timed = [&](host::Game& g) {
                const bool boss = g.sceneName() == "Boss";
                const double t0 = boss ? cpuSeconds() : 0;
                g.frame();
                if (boss && g.sceneName() == "Boss") {
                    cpu += cpuSeconds() - t0;
                    ++frames;
                    spawned = g.spawned("Bullet");
                }
                return true;
            };
            const bot::Outcome o = bot::playRun(game::makeGame(), prefs, static_cast<std::uint64_t>(k + 1), bot::kMaxFrames, timed);
            if (o.broken || o.stuck) state.SkipWithError(bot::describe(k + 1, k + 1, o).c_str());
            bullets += static_cast<std::uint64_t>(spawned);
            if (k < kTen) {
                firstCpu += cpu;
                firstFrames += frames;
            }
            if (k >= kFights - kTen) {
                lastCpu += cpu;
                lastFrames += frames;
            }
            if (k + 1 == kTen) rssTen = residentKb();
        }
        fields.restore();
        if (bullets == 0) state.SkipWithError("no fight made a bullet");
        const double first = firstCpu / static_cast<double>(firstFrames), last = lastCpu / static_cast<double>(lastFrames);
        state.counters["first_ten_us_per_boss_frame"] = first * 1e6;
        state.counters["last_ten_us_per_boss_frame"] = last * 1e6;
        state.counters["last_vs_first"] = last / first;
        state.counters["bullets_per_fight"] = static_cast<double>(bullets) / kFights;
        state.counters["rss_growth_after_ten_kb"] = residentKb() - rssTen;
    }
}
BENCHMARK(BM_HundredBotFights)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
