// The window's costs: a drawn frame of level 4 at its busiest with the game's
// look, against a bare SDL2 loop that draws the very same shapes, texts and
// particles (the painter's own calls, recorded once and merged where they can
// be) with no scene to walk, at 1280 × 720 and 2400 × 1080; and the pacing of
// a real window over 600 frames (that one needs a display: run under xvfb-run).
// The painter's frame should cost at most 1.3 × the bare one.
//
// The file needs the window library (and so SDL's headers); in a bench build
// without it, it holds nothing.
#if __has_include(<SDL.h>) && __has_include(<SDL_ttf.h>)

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/fresh_game.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"
#include "bench/recorded_calls.h"
#include "host/sdl/window.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

struct Target {
    Target(int w, int h) {
        ttf = TTF_Init() == 0;
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    }
    ~Target() {
        renderer.reset();
        if (ttf) TTF_Quit();
    }
    bool ttf = false;
    host::sdl::SurfaceHandle surface;
    host::sdl::RendererHandle renderer;
};

// Level 4 at its busiest: its own wave under way, every kind of bomb in the
// air, bursts of every effect holder, a landing, a catch and a hit just now.
struct BusyLevel : bench::FreshGame {
    BusyLevel(int w, int h) {
        fields.restore();
        prefs.set("HighScore", 900);
        prefs.set("Attemps", 3);
        prefs.set("xHearts", 3);
        prefs.set("Level", 4);
        game.input().viewport = host::letterbox(w, h);
        game.loadScene("1lvl");
        for (int i = 0; i < 240; ++i) game.frame();
        const char* kinds[] = {"RedBomb", "MedicalBomb", "MoneyBomb", "BarierBomb", "TimeBomb"};
        for (int i = 0; i < 30; ++i)
            game.instantiate(game.findTemplate(kinds[i % 5]),
                             {-7.5f + static_cast<float>(i % 10) * 1.6f, 0.5f + static_cast<float>(i / 10) * 1.5f, 0});
        for (const char* fx : {"ParticleRed", "ParticleRed2", "MoneyParticle", "ParticleMediacl", "DeathParticle"})
            game.emit(*game.findByName(fx), 60);
        for (int i = 0; i < 6; ++i) game.frame();
        game.cues().post("landing", {3, -3.2f, 0});
        game.cues().post("money", {-2, -2.5f, 0});
        game.cues().post("hit", {0, -2.8f, 0});
        game.frame();
    }
    ~BusyLevel() { fields.restore(); }
};

void BM_LookFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Target t(w, h);
    BusyLevel b(w, h);
    host::sdl::Painter painter(t.renderer.get(), host::sdl::findFont());
    host::TextElement& score = *b.game.findByName("scoreText")->text();
    int n = 0;
    for (auto _ : state) {
        // A new score every frame: one text rasterised a frame, as in play.
        score.setText(std::to_string(1000 + ++n));
        painter.drawScene(b.game);
        painter.endFrame();
        SDL_RenderFlush(t.renderer.get());
    }
}
BENCHMARK(BM_LookFrame)->Args({1280, 720})->Args({2400, 1080})->Unit(benchmark::kMicrosecond);

// The same picture from the painter's recorded calls: what any SDL loop must at least do.
void BM_BareSdlFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Target t(w, h);
    BusyLevel b(w, h);
    SDL_Renderer* r = t.renderer.get();
    // The painter stays, unused after this, so the textures of the recorded calls stay too.
    host::sdl::Painter painter(r, host::sdl::findFont());
    painter.drawScene(b.game);
    painter.endFrame();
    std::vector<host::sdl::DrawCall> calls;
    painter.record(&calls);
    painter.drawScene(b.game);
    painter.record(nullptr);
    const std::vector<host::sdl::DrawCall> merged = bench::merged(calls);
    const std::string fontFile = host::sdl::findFont();
    host::sdl::FontHandle font(fontFile.empty() ? nullptr : TTF_OpenFont(fontFile.c_str(), h * 7 / 100));
    int n = 0;
    for (auto _ : state) {
        // The score's new text rasterised as the painter does; the recorded
        // calls copy a score's texture as often as the painter does.
        if (font) {
            host::sdl::SurfaceHandle s(
                TTF_RenderUTF8_Blended(font.get(), std::to_string(1000 + ++n).c_str(), {255, 255, 255, 255}));
            host::sdl::TextureHandle tex(SDL_CreateTextureFromSurface(r, s.get()));
        }
        bench::replay(r, merged);
        SDL_RenderFlush(r);
    }
    state.counters["calls"] = static_cast<double>(calls.size());
    state.counters["merged_calls"] = static_cast<double>(merged.size());
}
BENCHMARK(BM_BareSdlFrame)->Args({1280, 720})->Args({2400, 1080})->Unit(benchmark::kMicrosecond);

// The two above in one loop, alternating a painter's frame and a bare frame
// (the same ground, shapes and one new text each), each timed: the ratio the
// README shows.
void BM_LookFrameVsBareSdl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Target t(w, h);
    BusyLevel b(w, h);
    SDL_Renderer* r = t.renderer.get();
    // The bare frame is recorded by a painter of its own, unused after this,
    // so the textures of its calls stay alive: the timed painter frees the
    // score's texture of the frame before as the score changes, and a replay
    // of a freed texture would draw nothing where the painter draws the
    // score's edges and face.
    host::sdl::Painter recorder(r, host::sdl::findFont());
    recorder.drawScene(b.game);
    recorder.endFrame();
    std::vector<host::sdl::DrawCall> calls;
    recorder.record(&calls);
    recorder.drawScene(b.game);
    recorder.record(nullptr);
    const std::vector<host::sdl::DrawCall> bare = bench::merged(calls);
    host::sdl::Painter painter(r, host::sdl::findFont());
    painter.drawScene(b.game);
    painter.endFrame();
    const std::string fontFile = host::sdl::findFont();
    host::sdl::FontHandle font(fontFile.empty() ? nullptr : TTF_OpenFont(fontFile.c_str(), h * 7 / 100));
    host::TextElement& score = *b.game.findByName("scoreText")->text();
    double paintSeconds = 0, bareSeconds = 0, frames = 0;
    int n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        score.setText(std::to_string(1000 + ++n));
        painter.drawScene(b.game);
        painter.endFrame();
        SDL_RenderFlush(r);
        const double paint = std::chrono::duration<double>(Clock::now() - t0).count();
        paintSeconds += paint;
        t0 = Clock::now();
        // The score's new text rasterised as the painter does; the recorded
        // calls already copy a score's texture as often as the painter does.
        if (font) {
            host::sdl::SurfaceHandle s(
                TTF_RenderUTF8_Blended(font.get(), std::to_string(1000 + n).c_str(), {255, 255, 255, 255}));
            host::sdl::TextureHandle tex(SDL_CreateTextureFromSurface(r, s.get()));
        }
        bench::replay(r, bare);
        SDL_RenderFlush(r);
        bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
        state.SetIterationTime(paint);
    }
    state.counters["painter_us_per_frame"] = paintSeconds / frames * 1e6;
    state.counters["bare_sdl_us_per_frame"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = paintSeconds / bareSeconds;
}
BENCHMARK(BM_LookFrameVsBareSdl)->Args({1280, 720})->Args({2400, 1080})->UseManualTime()->Unit(benchmark::kMicrosecond);

// A real window on the default renderer, 600 frames of the level: the median
// and the spread of the intervals between frames, on the steady clock.
void BM_WindowPacing(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    for (auto _ : state) {
        BusyLevel b(1280, 720);
        host::sdl::HouseAds ads;
        host::Game game({b.prefs, ads, b.web}, game::makeGame().scenes);
        game.loadScene("1lvl");
        host::sdl::WindowOptions o;
        o.frames = 600;
        o.sound = false;
        o.controls = game::makeGame().controls;
        o.pauseWhenUnfocused = false;
        std::vector<double> at;
        at.reserve(700);
        o.everySlot = [&](const host::sdl::Slot&) {
            at.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                             .count());
        };
        host::sdl::runWindow(game, ads, o);
        std::vector<double> gaps;
        for (std::size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
        std::sort(gaps.begin(), gaps.end());
        if (gaps.empty()) continue;
        state.counters["median_ms"] = gaps[gaps.size() / 2];
        state.counters["p5_ms"] = gaps[gaps.size() * 5 / 100];
        state.counters["p95_ms"] = gaps[gaps.size() * 95 / 100];
        state.counters["slots"] = static_cast<double>(at.size());
    }
}
BENCHMARK(BM_WindowPacing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
