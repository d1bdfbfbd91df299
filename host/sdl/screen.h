#pragma once
// Draws a frame only when its picture changed. Each frame the painter's calls
// are kept as a Picture instead of sent; a picture equal to the one on screen
// is neither drawn nor presented (a still menu, the paused level under its
// panel, a countdown between its seconds), any other is sent to the renderer.
// Game frames run as before: only the drawing is left out.
//
// The proof build (cmake -DBOMBCUBE_STILL_CHECK=ON) draws every frame anyway:
// each frame left undrawn is drawn straight from the scene, as a painter
// without a Screen would draw it, and must be the picture on screen pixel for
// pixel (which was drawn from its kept calls, so this also holds the kept
// calls to what the painter draws); a frame that is not throws StaleFrame.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/sdl/picture.h"

namespace host {
class Game;
}

namespace host::sdl {

class Painter;

#ifdef BOMBCUBE_STILL_CHECK
inline constexpr bool kStillCheck = true;
#else
inline constexpr bool kStillCheck = false;
#endif

// A frame left undrawn that was not the picture on screen.
struct StaleFrame : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Screen {
public:
    // `check`: draw every frame and check each undrawn one, as the proof build does.
    Screen(SDL_Renderer* renderer, Painter& painter, bool check = kStillCheck)
        : renderer_(renderer), painter_(painter), checking_(check) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // One frame: `paint` makes the painter's calls for the whole picture; they
    // are drawn unless they are the picture on screen already (or `always`:
    // a screenshot is read from the renderer). Returns whether the renderer
    // holds a new picture to present. Ends the painter's frame.
    bool frame(const std::function<void()>& paint, bool always = false);
    // The same for a frame of `game`; `over` says what the host draws over or
    // instead of the scene (flags: the cover, the advert's panel). When
    // nothing the picture depends on changed since the last frame (the scene's
    // state, `over`, the painter's textures and output) and that picture read
    // no clock, the picture is not even made again.
    bool frame(const Game& game, std::uint32_t over, const std::function<void()>& paint, bool always = false);
    // What is on screen is not known any more (the window was exposed or
    // resized, the renderer lost its targets): the next frame is drawn.
    void forget() {
        known_ = false;
        ++forgotten_;
    }

    std::uint64_t drawn() const { return drawn_; }
    // How often forget() was called: each may cost one picture more.
    std::uint64_t forgotten() const { return forgotten_; }
    std::uint64_t skipped() const { return skipped_; }

private:
    bool present(const std::function<void()>& paint, bool always);
    // The renderer's pixels, RGBA, row after row.
    void readPixels(std::vector<std::uint8_t>& into) const;
    void check(const std::function<void()>& paint, bool changed);

    SDL_Renderer* renderer_;
    Painter& painter_;
    Picture planned_, shown_;
    bool checking_;
    bool known_ = false;
    std::uint64_t drawn_ = 0, skipped_ = 0, forgotten_ = 0;
    // The state the last picture was made from, and whether it read a clock.
    std::vector<std::uint32_t> state_, lastState_;
    bool lastReadClock_ = true, lastReadFlicker_ = false;
    std::uint64_t lastFlicker_ = 0;
    bool reuse_ = false;  // this frame's picture is the last one, unmade
    // The check's: the picture on screen and the frame drawn anyway.
    std::vector<std::uint8_t> shownPixels_, drawnPixels_;
};

// Everything of the game that its picture can depend on but the clock: every
// object's place, turn, scale, shown state, shape, colours, text, bar, touch
// area, particles and parent, the viewport, the held object, the cues and
// the main camera. Appended to `out` as words.
void sceneState(const Game& game, std::vector<std::uint32_t>& out);

// The window's picture drawn offscreen after every game frame, as the window
// would draw it (the proof build's check in the driver and the bot).
class OffscreenScreen {
public:
    OffscreenScreen();
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    // The game's frame that just ran, on an output the size its viewport was letterboxed in.
    void frame(Game& game);
    const Screen* screen() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace host::sdl
