// Costs that must stay flat or grow no faster than the work: an hour on the
// pause panel, and frames with 10, 100 and 1000 live bombs, headless against a
// bare Box2D world stepping the same bodies and drawn against a bare SDL2 loop
// drawing the same circles.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bare_mirror.h"
#include "bench/recorded_calls.h"
#include "bench/fresh_game.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/handles.h"
#include "host/sdl/painter.h"
#include "host/sdl/window.h"
#include "host/web.h"
#include "level/RedBomb.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Resident memory of this process, in kilobytes.
double residentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

struct Level : bench::FreshGame {
    explicit Level(int level) {
        fields.restore();
        prefs.set("HighScore", 0);
        prefs.set("Attemps", 3);
        prefs.set("xHearts", 3);
        prefs.set("Level", level);
        game.loadScene("1lvl");
        game.frame();
    }
    void tap(const std::string& name) {
        host::Object& o = *game.findByName(name);
        const host::Vec3 p = o.position();
        const host::Vec2 at = o.space() == host::Space::World ? game.worldToScreen(p) : game.viewToScreen({p.x, p.y});
        game.input().press(at, o.id());
        game.frame();
        game.input().release(at);
        game.frame();
    }
};

// An hour (216,000 frames) on the pause panel of level 1: the director books a
// call every frame that never falls due while time stands still.
void BM_PausedHour(benchmark::State& state) {
    constexpr int kHour = 216'000;
    double rssGrowth = 0, entries = 0, booked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Level run(1);
        run.game.findByName("player")->setPosition({0, -100, 0});
        run.tap("PauseButton");
        for (int i = 0; i < 1000; ++i) run.game.frame();  // settled on the panel
        const double before = residentKb();
        state.ResumeTiming();
        for (int i = 0; i < kHour; ++i) run.game.frame();
        state.PauseTiming();
        rssGrowth = residentKb() - before;
        entries = static_cast<double>(run.game.callEntries());
        booked = static_cast<double>(run.game.pendingCalls());
        state.ResumeTiming();
    }
    state.counters["rss_growth_kb"] = rssGrowth;
    state.counters["call_entries"] = entries;
    state.counters["calls_booked"] = booked;
}
BENCHMARK(BM_PausedHour)->Iterations(3)->Unit(benchmark::kMillisecond);

// The tutorial drops no bombs of its own: the benchmark keeps N red bombs live,
// dropping a new one for each that lands, with the cube out of their way.
void keepBombs(host::Game& game, int n, std::uint32_t& seed) {
    game::RedBomb::lose = false;
    game::SaveInformation::xHearts = 3;
    const host::TemplateId red = game.findTemplate("RedBomb");
    for (auto live = game.live("RedBomb"); live < n; ++live) {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed >> 8 & 0xffff) / 65535.0f * 15.0f - 7.5f;
        const float y = 5.0f + static_cast<float>(seed >> 24) / 255.0f * (1.0f + static_cast<float>(n) / 40.0f);
        game.instantiate(red, {x, y, 0});
    }
}

// A headless frame with N live bombs, and the same bodies in a bare world.
void BM_HeadlessBombs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kFrames = 300;
    double gameSeconds = 0, bareSeconds = 0, frames = 0;
    for (auto _ : state) {
        const double gameBefore = gameSeconds;
        Level run(0);
        run.game.findByName("player")->setPosition({0, -100, 0});
        std::uint32_t seed = 1;
        for (int i = 0; i < 120; ++i) {
            keepBombs(run.game, n, seed);
            run.game.frame();
        }
        bench::BareMirror mirror;
        mirror.apply(mirror.diff(run.game.physics().world()));
        std::vector<bench::BareMirror::Frame> recorded;
        for (int i = 0; i < kFrames; ++i) {
            keepBombs(run.game, n, seed);
            recorded.push_back(mirror.diff(run.game.physics().world()));
            const auto t0 = Clock::now();
            run.game.frame();
            gameSeconds += seconds(t0);
        }
        double owed = 0;
        for (const auto& f : recorded) {
            mirror.apply(f);
            const auto t0 = Clock::now();
            mirror.stepFrame(owed);
            bareSeconds += seconds(t0);
        }
        frames += kFrames;
        state.SetIterationTime(gameSeconds - gameBefore);
    }
    state.counters["game_us_per_frame"] = gameSeconds / frames * 1e6;
    state.counters["bare_box2d_us_per_frame"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = gameSeconds / bareSeconds;
}
BENCHMARK(BM_HeadlessBombs)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A drawn frame with N bombs on the software renderer, against a bare loop
// drawing the same picture (the look's full-screen ground, then the circles)
// from the painter's calls recorded once; the two alternate frame by frame.
void BM_DrawnBombs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kW = 1280, kH = 720;
    host::sdl::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32));
    host::sdl::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
    SDL_Renderer* r = renderer.get();
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    auto build = [n](host::Game& g) {
        host::ObjectDef cam;
        cam.camera = host::CameraDef{};
        cam.position = {0, 0, -10};
        g.create(cam);
        for (int i = 0; i < n; ++i) {
            host::ObjectDef d;
            d.position = {-8 + static_cast<float>(i % 40) * 0.4f, -4.5f + static_cast<float>(i / 40) * 0.35f, 0};
            d.shape = host::ShapeDef{host::ShapeKind::Circle, {0.3f, 0.3f}, {0.9f, 0.2f, 0.2f, 1}};
            g.create(d);
        }
    };
    host::Game game({prefs, ads, web}, {{"Bombs", build}});
    game.input().viewport = host::sdl::letterbox(kW, kH);
    game.loadScene("Bombs");
    game.frame();
    host::sdl::Painter painter(r, "");

    double paintSeconds = 0, bareSeconds = 0, frames = 0;
    // The bare loop: the painter's own calls for this picture, ground and
    // circles, recorded once and merged.
    painter.drawScene(game);
    painter.endFrame();
    std::vector<host::sdl::DrawCall> calls;
    painter.record(&calls);
    painter.drawScene(game);
    painter.endFrame();
    painter.record(nullptr);
    const double painterCalls = static_cast<double>(calls.size());
    const std::vector<host::sdl::DrawCall> bare = bench::merged(std::move(calls));
    for (auto _ : state) {
        auto t0 = Clock::now();
        painter.drawScene(game);
        painter.endFrame();
        SDL_RenderFlush(r);
        const double paint = seconds(t0);
        paintSeconds += paint;
        t0 = Clock::now();
        bench::replay(r, bare);
        SDL_RenderFlush(r);
        bareSeconds += seconds(t0);
        ++frames;
        state.SetIterationTime(paint);
    }
    state.counters["painter_us_per_frame"] = paintSeconds / frames * 1e6;
    state.counters["bare_sdl_us_per_frame"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = paintSeconds / bareSeconds;
    state.counters["bare_calls"] = static_cast<double>(bare.size());
    state.counters["painter_calls"] = painterCalls;
}
BENCHMARK(BM_DrawnBombs)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The skin shop writes its choice every frame; a write of an unchanged value
// is no write, so a frame in which nothing changes costs no transaction.
void BM_SkinShopFrame(benchmark::State& state) {
    Level run(1);
    run.game.loadScene("CustomShop");
    for (int i = 0; i < 10; ++i) run.game.frame();
    const auto before = run.prefs.transactions();
    double frames = 0;
    for (auto _ : state) {
        run.game.frame();
        ++frames;
    }
    state.counters["transactions_per_frame"] = static_cast<double>(run.prefs.transactions() - before) / frames;
}
BENCHMARK(BM_SkinShopFrame);

}  // namespace
