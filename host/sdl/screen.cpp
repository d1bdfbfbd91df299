#include "host/sdl/screen.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "host/game.h"
#include "host/sdl/handles.h"
#include "host/sdl/painter.h"
#include "host/sdl/window.h"

namespace host::sdl {

bool Screen::frame(const std::function<void()>& paint, bool always) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    planned_.begin(w, h, painter_.textureGeneration());
    painter_.plan(&planned_);
    paint();
    painter_.plan(nullptr);
    const bool changed = always || !known_ || planned_ != shown_;
    if (checking_) {
        check(paint, changed);
    } else if (changed) {
        planned_.replay(renderer_, painter_.blending());
    }
    if (changed) {
        std::swap(planned_, shown_);
        known_ = true;
        ++drawn_;
    } else {
        ++skipped_;
    }
    // Texts that the picture on screen uses stay: it used them this frame.
    painter_.endFrame();
    return changed;
}

void Screen::readPixels(std::vector<std::uint8_t>& px) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (px.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0)
        throw StaleFrame(std::string("the frame's pixels cannot be read: ") + SDL_GetError());
}

namespace {

// Where two pictures of the same size first differ, said for a person.
std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w) {
    if (a.size() != b.size()) return "the output changed size";
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
        const std::size_t p = i / 4;
        auto rgb = [&](const std::vector<std::uint8_t>& v) {
            return std::to_string(v[i]) + " " + std::to_string(v[i + 1]) + " " + std::to_string(v[i + 2]) + " " +
                   std::to_string(v[i + 3]);
        };
        return "pixel (" + std::to_string(p % static_cast<std::size_t>(w)) + ", " +
               std::to_string(p / static_cast<std::size_t>(w)) + ") is " + rgb(a) + " against " + rgb(b);
    }
    return {};
}

}  // namespace

void Screen::check(const std::function<void()>& paint, bool changed) {
    if (changed) {
        planned_.replay(renderer_, painter_.blending());
        readPixels(shownPixels_);
        return;
    }
    // The frame as the painter draws it with no Screen in between. The picture
    // on screen was drawn from its kept calls, so this also holds the kept
    // calls to drawing what the painter draws.
    paint();
    readPixels(drawnPixels_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (const std::string d = firstDifference(drawnPixels_, shownPixels_, w); !d.empty())
        throw StaleFrame("frame " + std::to_string(drawn_ + skipped_ + 1) +
                         " of the screen was left undrawn as unchanged, but it differs from the picture on screen: " +
                         d + " on screen");
}

// ---------------------------------------------------------------- offscreen

struct OffscreenScreen::Parts {
    bool ttf = false;
    int w = 0, h = 0;
    SurfaceHandle surface;
    RendererHandle renderer;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<Screen> screen;
    ~Parts() {
        screen.reset();
        painter.reset();
        renderer.reset();
        if (ttf) TTF_Quit();
    }
};

OffscreenScreen::OffscreenScreen() : parts_(std::make_unique<Parts>()) { parts_->ttf = TTF_Init() == 0; }

OffscreenScreen::~OffscreenScreen() = default;

const Screen* OffscreenScreen::screen() const { return parts_->screen.get(); }

void OffscreenScreen::frame(Game& game) {
    Parts& p = *parts_;
    // The output the viewport is the letterbox of: as wide as it and its bars.
    const Viewport& v = game.input().viewport;
    const int w = static_cast<int>(std::lround(2 * v.x + v.w)), h = static_cast<int>(std::lround(2 * v.y + v.h));
    if (w != p.w || h != p.h || !p.screen) {
        p.screen.reset();
        p.painter.reset();
        p.renderer.reset();
        p.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32));
        if (p.surface) p.renderer.reset(SDL_CreateSoftwareRenderer(p.surface.get()));
        if (!p.renderer) throw StaleFrame(std::string("no offscreen renderer: ") + SDL_GetError());
        p.painter = std::make_unique<Painter>(p.renderer.get(), p.ttf ? findFont() : std::string{});
        p.screen = std::make_unique<Screen>(p.renderer.get(), *p.painter);
        p.w = w;
        p.h = h;
    }
    p.screen->frame([&] { p.painter->drawScene(game); });
}

}  // namespace host::sdl
