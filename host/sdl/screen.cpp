/*
 * Draws the game's picture when it differs from the one on screen and leaves the renderer alone
 * otherwise. A game frame passes two filters: the scene is written out as a list of words and
 * compared with the last list, which can spare making the picture; if it is made, its recorded
 * calls are compared with those on screen, which can spare sending them. sceneState() supplies the
 * list, present() compares the calls and check() the pixels. The offscreen part runs the same path
 * on a software renderer, rebuilt when the output size changes.
 */
#include "host/sdl/screen.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "host/game.h"
#include "host/particles.h"
#include "host/render.h"
#include "host/sdl/handles.h"
#include "host/ui.h"
#include "host/sdl/painter.h"
#include "host/sdl/window.h"

namespace host::sdl {

bool Screen::frame(const Game& game, std::uint32_t over, const std::function<void()>& paint, bool always) {
    state_.clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    state_.insert(state_.end(), {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), over,
                                 static_cast<std::uint32_t>(painter_.textureGeneration()),
                                 static_cast<std::uint32_t>(painter_.textureGeneration() >> 32)});
    sceneState(game, state_);
    const std::uint64_t flicker = Painter::flickerStep(game);
    // All these conditions must hold: a picture that read the clock is made again though its state
    // is equal, and one that read the flicker is kept for as long as the flicker step stands
    // still. After forget() known_ is false, so the picture is made and drawn.
    reuse_ = !always && known_ && !lastReadClock_ && (!lastReadFlicker_ || flicker == lastFlicker_) &&
             state_ == lastState_;
    // The new state becomes the one to compare with next time; the old list goes to state_, where
    // the next frame clears and refills it.
    std::swap(state_, lastState_);
    lastFlicker_ = flicker;
    const bool changed = present(paint, always);
    // Cleared for the other overload, which decides nothing about reuse and must have its picture
    // made.
    reuse_ = false;
    return changed;
}

bool Screen::frame(const std::function<void()>& paint, bool always) {
    const bool changed = present(paint, always);
    // Made without a state to compare: the next picture is made again.
    lastReadClock_ = true;
    return changed;
}

bool Screen::present(const std::function<void()>& paint, bool always) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    bool changed = false;
    if (!reuse_) {
        // Made again: the calls, and what they read of the clock.
        planned_.begin(w, h, painter_.textureGeneration());
        painter_.plan(&planned_);
        // Cleared before paint(), so the two flags read below tell of this picture alone.
        painter_.forgetClock();
        paint();
        painter_.plan(nullptr);
        lastReadClock_ = painter_.readClock();
        lastReadFlicker_ = painter_.readFlicker();
        // Without known_, what shown_ holds is no proof of what is on screen, so equal calls are
        // not enough to skip.
        changed = always || !known_ || planned_ != shown_;
    }
    if (checking_) {
        check(paint, changed);
    } else if (changed) {
        planned_.replay(renderer_, painter_.blending());
    }
    if (changed) {
        // shown_ must match the renderer's picture from here on, as the next frame's calls are
        // compared with it.
        std::swap(planned_, shown_);
        known_ = true;
        ++drawn_;
    } else {
        ++skipped_;
    }
    // Texts that the picture on screen uses stay: it used them this frame (a
    // picture not made again used none, and frees none).
    if (!reuse_) painter_.endFrame();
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
        // The byte index becomes a pixel index, then a place: with w = 100, i = 1000 is pixel 250,
        // at (50, 2).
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
    // The counters are raised after the check, so the number of the frame in hand is their sum
    // plus one.
    if (const std::string d = firstDifference(drawnPixels_, shownPixels_, w); !d.empty())
        throw StaleFrame("frame " + std::to_string(drawn_ + skipped_ + 1) +
                         " of the screen was left undrawn as unchanged, but it differs from the picture on screen: " +
                         d + " on screen");
}

namespace {

// A float's bits (memcpy: the browser build's library has no std::bit_cast).
std::uint32_t word(float f) {
    // Bits are compared, not values: 0.0 and -0.0 count as different, which costs at most a
    // picture made again, while a NaN with the same bits counts as equal.
    std::uint32_t w = 0;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

void put(std::vector<std::uint32_t>& out, std::uint64_t v) {
    out.push_back(static_cast<std::uint32_t>(v));
    out.push_back(static_cast<std::uint32_t>(v >> 32));
}
void put(std::vector<std::uint32_t>& out, Vec3 v) { out.insert(out.end(), {word(v.x), word(v.y), word(v.z)}); }
void put(std::vector<std::uint32_t>& out, Vec2 v) { out.insert(out.end(), {word(v.x), word(v.y)}); }
void put(std::vector<std::uint32_t>& out, Color c) { out.insert(out.end(), {word(c.r), word(c.g), word(c.b), word(c.a)}); }
// The length goes first and the last word is filled up with zero bytes: "abcde" gives 5, then
// "abcd", then "e" with three zeros. Without the length, a text ending in zero bytes could look
// like a shorter one.
void put(std::vector<std::uint32_t>& out, const std::string& s) {
    out.push_back(static_cast<std::uint32_t>(s.size()));
    for (std::size_t i = 0; i < s.size(); i += 4) {
        std::uint32_t w = 0;
        std::memcpy(&w, s.data() + i, std::min<std::size_t>(4, s.size() - i));
        out.push_back(w);
    }
}

}  // namespace

// The lists of two frames are compared word by word, so whatever the painter starts to read from
// the scene has to be added here too, or a stale picture would be kept.
void sceneState(const Game& game, std::vector<std::uint32_t>& out) {
    const Viewport& v = game.input().viewport;
    out.insert(out.end(), {word(v.x), word(v.y), word(v.w), word(v.h)});
    put(out, game.heldObject());
    const Object* camera = game.mainCamera();
    put(out, camera ? camera->id() : 0);
    const auto& cues = game.cues().recent();
    put(out, cues.size());
    put(out, cues.empty() ? 0 : cues.back().frame);
    for (Object* o : game.objects()) {
        put(out, o->id());
        out.insert(out.end(), {o->destroyed() ? 1u : 0u, o->shown() ? 1u : 0u, static_cast<std::uint32_t>(o->space())});
        put(out, o->parent().id);
        put(out, o->localPosition());
        put(out, o->position());
        out.push_back(word(o->rotation()));
        put(out, o->localScale());
        put(out, o->worldScale());
        if (const Renderer* r = o->renderer()) {
            out.push_back(1 + static_cast<std::uint32_t>(r->kind()));
            put(out, r->size());
            put(out, r->color());
            put(out, r->glow());
        }
        if (const TextElement* t = o->text()) {
            out.push_back(0x7e47);
            put(out, t->text());
            out.insert(out.end(), {word(t->size()), static_cast<std::uint32_t>(t->align())});
            put(out, t->color());
        }
        if (const FillImage* f = o->fill()) {
            out.push_back(0xf111);
            put(out, f->size());
            out.push_back(word(f->fill()));
            put(out, f->color());
        }
        if (const auto& area = o->pointerArea()) {
            out.push_back(0xa4ea);
            put(out, *area);
        }
        if (const ParticleEffect* fx = o->particles()) {
            out.push_back(static_cast<std::uint32_t>(fx->live().size()));
            for (const Particle& p : fx->live()) {
                put(out, p.position);
                out.push_back(word(p.age));
            }
        }
    }
}

// ---------------------------------------------------------------- offscreen

struct OffscreenScreen::Parts {
    // Whether TTF_Init() succeeded, so that ~Parts() calls TTF_Quit() to match it and not
    // otherwise.
    bool ttf = false;
    int w = 0, h = 0;
    SurfaceHandle surface;
    RendererHandle renderer;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<Screen> screen;
    ~Parts() {
        // From user to used: the screen refers to the painter, the painter to the renderer, and
        // the renderer draws into the surface, which goes last as a member. The painter's font has
        // to be closed before TTF_Quit().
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
    // The bars are equal on both sides, so x = 160 and w = 960 give 2 * 160 + 960 = 1280 pixels.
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
        // Noted last: if something above throws, p.screen is still null and the next call builds
        // everything again.
        p.w = w;
        p.h = h;
    }
    p.screen->frame(game, 0, [&] { p.painter->drawScene(game); });
}

}  // namespace host::sdl
