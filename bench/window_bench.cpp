// The cost of drawing a busy frame with the window's painter, against a bare
// SDL2 loop that draws the same shapes, texts and particles with no scene to
// walk. Both draw with SDL's software renderer into a 1280 × 720 surface, so no
// display is needed; the painter's frame should cost at most 1.3 × the bare one.
//
// The file needs the window library (and so SDL's headers); in a bench build
// without it, it holds nothing.
#if __has_include(<SDL.h>) && __has_include(<SDL_ttf.h>)

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/handles.h"
#include "host/sdl/painter.h"
#include "host/sdl/window.h"
#include "host/web.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRects = 60, kCircles = 12, kTexts = 8, kParticles = 240;

// A level at its busiest: bricks and bombs in the arena, a score that changes
// every frame, a few captions, a bar and a cloud of particles.
void buildBusy(host::Game& g) {
    host::ObjectDef cam;
    cam.camera = host::CameraDef{};
    cam.position = {0, 0, -10};
    g.create(cam);
    for (int i = 0; i < kRects; ++i) {
        host::ObjectDef d;
        d.position = {-8 + static_cast<float>(i % 12) * 1.4f, -4 + static_cast<float>(i / 12) * 1.6f, 0};
        d.shape = host::ShapeDef{host::ShapeKind::Rect, {1.2f, 1.2f}, {0.3f, 0.5f, 0.9f, 1}};
        g.create(d);
    }
    for (int i = 0; i < kCircles; ++i) {
        host::ObjectDef d;
        d.position = {-7 + static_cast<float>(i) * 1.3f, 3.5f, -1};
        d.shape = host::ShapeDef{host::ShapeKind::Circle, {0.8f, 0.8f}, {0.9f, 0.2f, 0.2f, 1}};
        g.create(d);
    }
    for (int i = 0; i < kTexts; ++i) {
        host::ObjectDef d;
        d.name = "text" + std::to_string(i);
        d.space = host::Space::Screen;
        d.position = {-6 + static_cast<float>(i % 4) * 4, 4.4f - static_cast<float>(i / 4) * 0.8f, 0};
        d.text = host::TextDef{"Caption " + std::to_string(i), 0.45f, {1, 1, 1, 1}, host::Align::Center};
        g.create(d);
    }
    host::ObjectDef bar;
    bar.space = host::Space::Screen;
    bar.position = {0, -4.6f, 0};
    bar.fill = host::FillDef{{6, 0.3f}, {0.65f, 0.3f, 0.9f, 1}, 0.6f};
    g.create(bar);
    host::ObjectDef fx;
    fx.name = "fx";
    fx.particles = host::ParticleDef{{1, 0.6f, 0.1f, 1}, 3, 100, 0.08f};
    g.create(fx);
}

struct Target {
    Target() {
        ttf = TTF_Init() == 0;
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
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

struct BusyGame {
    BusyGame() : game({prefs, ads, web}, {{"Busy", buildBusy}}) {
        game.input().viewport = host::sdl::letterbox(kWidth, kHeight);
        game.loadScene("Busy");
        game.frame();
        host::Object& fx = *game.findByName("fx");
        game.emit(fx, kParticles);
        game.frame();  // spread them out
        for (int i = 0; i < 20; ++i) game.frame();
    }
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game;
};

void BM_PainterFrame(benchmark::State& state) {
    Target t;
    BusyGame b;
    host::sdl::Painter painter(t.renderer.get(), host::sdl::findFont());
    host::TextElement& score = *b.game.findByName("text0")->text();
    int n = 0;
    for (auto _ : state) {
        score.setText("Score " + std::to_string(++n));
        painter.drawScene(b.game);
        painter.endFrame();
        SDL_RenderFlush(t.renderer.get());
    }
}
BENCHMARK(BM_PainterFrame)->Unit(benchmark::kMicrosecond);

// The same picture from precomputed pixels: what any SDL loop must at least do.
void BM_BareSdlFrame(benchmark::State& state) {
    Target t;
    BusyGame b;
    SDL_Renderer* r = t.renderer.get();
    const float unit = kHeight / 10.0f;
    std::vector<SDL_FRect> rects;
    std::vector<SDL_Vertex> circles, particles;
    std::vector<int> particleIndices;
    for (host::Object* o : b.game.objects()) {
        const host::Renderer* shape = o->renderer();
        if (!shape) continue;
        const host::Vec2 c = b.game.worldToScreen(o->position());
        const float w = shape->size().x * unit, h = shape->size().y * unit;
        if (shape->kind() == host::ShapeKind::Rect) {
            rects.push_back({c.x - w / 2, c.y - h / 2, w, h});
            continue;
        }
        for (int i = 0; i < 16; ++i) {
            const float a0 = static_cast<float>(i) * 6.2831853f / 16, a1 = static_cast<float>(i + 1) * 6.2831853f / 16;
            const SDL_Color col{230, 51, 51, 255};
            circles.push_back({{c.x, c.y}, col, {0, 0}});
            circles.push_back({{c.x + w / 2 * std::cos(a0), c.y + h / 2 * std::sin(a0)}, col, {0, 0}});
            circles.push_back({{c.x + w / 2 * std::cos(a1), c.y + h / 2 * std::sin(a1)}, col, {0, 0}});
        }
    }
    for (const host::Particle& p : b.game.findByName("fx")->particles()->live()) {
        const host::Vec2 c = b.game.worldToScreen({p.position.x, p.position.y, 0});
        const float half = 0.04f * unit;
        const SDL_Color col{255, 153, 26, 255};
        const int base = static_cast<int>(particles.size());
        particles.push_back({{c.x - half, c.y - half}, col, {0, 0}});
        particles.push_back({{c.x + half, c.y - half}, col, {0, 0}});
        particles.push_back({{c.x + half, c.y + half}, col, {0, 0}});
        particles.push_back({{c.x - half, c.y + half}, col, {0, 0}});
        particleIndices.insert(particleIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    host::sdl::FontHandle font(TTF_OpenFont(host::sdl::findFont().c_str(), static_cast<int>(0.45f * unit)));
    auto rasterise = [&](const std::string& s) {
        host::sdl::SurfaceHandle surface(TTF_RenderUTF8_Blended(font.get(), s.c_str(), {255, 255, 255, 255}));
        return host::sdl::TextureHandle(SDL_CreateTextureFromSurface(r, surface.get()));
    };
    std::vector<host::sdl::TextureHandle> captions;
    for (int i = 1; i < kTexts; ++i) captions.push_back(rasterise("Caption " + std::to_string(i)));
    // Texts at their own size, blended, as every text is drawn.
    auto copyAt = [r](SDL_Texture* tex, float x, float y) {
        int w = 0, h = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
        const SDL_FRect at{x, y, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(r, tex, nullptr, &at);
    };
    int n = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 18, 20, 30, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 77, 128, 230, 255);
        for (const SDL_FRect& rect : rects) SDL_RenderFillRectF(r, &rect);
        SDL_RenderGeometry(r, nullptr, circles.data(), static_cast<int>(circles.size()), nullptr, 0);
        SDL_RenderGeometry(r, nullptr, particles.data(), static_cast<int>(particles.size()), particleIndices.data(),
                           static_cast<int>(particleIndices.size()));
        const auto score = rasterise("Score " + std::to_string(++n));
        copyAt(score.get(), 100, 20);
        for (std::size_t i = 0; i < captions.size(); ++i)
            copyAt(captions[i].get(), static_cast<float>(200 + 250 * (i % 4)), static_cast<float>(20 + 50 * (i / 4)));
        SDL_SetRenderDrawColor(r, 166, 77, 230, 255);
        const SDL_FRect barRect{400, 680, 230, 20};
        SDL_RenderFillRectF(r, &barRect);
        SDL_RenderFlush(r);
    }
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
