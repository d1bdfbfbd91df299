#pragma once
// The window backend: plays the game in an SDL2 window.
//
// Use:
//     auto parsed = host::sdl::parseWindowOptions(args);   // the words after the program name
//     if (auto* error = std::get_if<std::string>(&parsed)) { print it; exit 2; }
//     auto& options = std::get<host::sdl::WindowOptions>(parsed);
//     host::sdl::HouseAds ads;                              // the Ads service of host::Services
//     host::Game game(services, scenes);
//     game.loadScene(startScene);
//     return host::sdl::runWindow(game, ads, options);
//
// The window runs exactly one game frame per 1/60 s of the clock, as the driver
// does; when it has fallen behind it runs at most three frames back to back and
// drops the rest of the backlog. The 16:9 view is letterboxed in the window and
// the game's viewport is kept on that rectangle, in the renderer's output pixels
// (the "screen pixels" of host/input.h); mouse and touch positions are converted
// to the same pixels, so on a high-density display pointing and drawing agree.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/ads.h"
#include "host/input.h"
#include "host/math.h"
#include "host/session.h"

namespace host {
class Game;
}

namespace host::sdl {

class HouseAds;

// A window frame is one 1/60 s slot of the clock: a game frame, or a frame of
// the house advert while that shows (when no game frame runs).
//
// A scripted click: the press arrives in window frame `frame` (counted from 1)
// at `view` (view units: the 16:9 view, 10 units high, centre 0, y up) and the
// release one frame later. Both go through SDL's event queue, as a real mouse's.
struct ScriptedClick {
    std::uint64_t frame = 1;
    Vec2 view;
};

// The clock the window paces its frames on. The window's own is the steady
// clock with real sleeps; a test passes one whose sleeps only move it on.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual std::int64_t nowNs() = 0;
    virtual void sleepUntilNs(std::int64_t t) = 0;
};

enum class RendererChoice { Auto, Gpu, Software };

// What a test sees of the window once every slot (the frames due at a tick of
// the clock, or one wait while nothing runs), before the slot's events are read.
struct Slot {
    std::uint64_t windowFrames = 0;  // window frames run so far
    bool background = false, covered = false;
    std::uint64_t pictures = 0;  // frames drawn and presented so far (an unchanged picture is not)
    std::uint64_t exposures = 0;  // times the window's pixels may have gone (exposed, resized, reset) so far
};

struct WindowOptions {
    int width = 1280, height = 720;     // --size WxH: the window's first size, in window points
    std::uint64_t frames = 0;           // --frames N: quit after N window frames; 0: when closed
    std::string screenshot;             // --screenshot FILE: the last frame as a PNG; empty: none
    std::vector<ScriptedClick> clicks;  // --click-at F:X:Y, in the order given
    // --renderer auto|gpu|software (--software is --renderer software). Auto
    // takes SDL's software renderer where the accelerated one would be a
    // software OpenGL anyway (no GPU): the same pixels for a fraction of the
    // memory and start-up.
    RendererChoice renderer = RendererChoice::Auto;
    bool software = false;  // the software renderer was asked for (no vsync)
    // --record FILE.play: the session is written there as a driver script.
    std::string record;
    // --store FILE: the preference file to open instead of the default one. The
    // window does not open it; the caller makes the store from it.
    std::optional<std::string> store;

    // Set by the caller, not by the command line.
    Controls controls;                   // the scenes' pause, resume and back buttons
    InputLog* inputLog = nullptr;        // gets every input of the session
    // An advert shown in the frame after `played` frames ended with `result`.
    std::function<void(std::uint64_t played, ShowResult result)> advertFinished;
    FrameClock* clock = nullptr;         // null: the steady clock
    std::function<void(const Slot&)> everySlot;
    // Once each time the session has gone to the background (a phone may end
    // the program there), with the count of frames played.
    std::function<void(std::uint64_t played)> wentAway;
    bool sound = true;                   // false: no audio device is opened
    bool controllers = true;             // false: no game controller or haptic device is looked for
    // Losing the focus pauses play in progress. Tests that share one display
    // with other windows turn it off: their focus comes and goes at random.
    bool pauseWhenUnfocused = true;
};

inline constexpr const char* kWindowUsage =
    "usage: bombcube [--store FILE] [--size WxH] [--renderer auto|gpu|software] [--software] [--frames N] "
    "[--screenshot FILE] [--click-at F:X:Y]... [--record FILE.play] | --version | --help | --headless ... | --bot ...";

// Reads the window's command line (the words after the program name). Returns
// the options, or one line saying what is wrong with the first bad word.
std::variant<WindowOptions, std::string> parseWindowOptions(const std::vector<std::string>& args);

using host::letterbox;

// A window point (what SDL's mouse events report) in output pixels, given the
// window's size in points and the renderer's output size in pixels; and back.
Vec2 pointToPixel(Vec2 point, int windowW, int windowH, int outputW, int outputH);
Vec2 pixelToPoint(Vec2 pixel, int windowW, int windowH, int outputW, int outputH);

// Frame pacing on the clock: frame n (from 0) is due n/60 s after the start.
// Every due frame runs once; when more than kMaxCatchUp are owed at once (the
// game stalled), kMaxCatchUp run back to back and the rest are dropped.
class FramePacer {
public:
    static constexpr std::uint64_t kFramesPerSecond = 60;
    static constexpr std::uint64_t kMaxCatchUp = 3;

    // Frames to run now, `elapsedNs` nanoseconds after the start.
    std::uint64_t take(std::int64_t elapsedNs);
    // When the next frame not yet run or dropped is due, in nanoseconds after the start.
    std::int64_t nextDueNs() const;
    std::uint64_t run() const { return run_; }
    std::uint64_t dropped() const { return dropped_; }

private:
    std::uint64_t accounted_ = 0;  // frames run or dropped
    std::uint64_t run_ = 0, dropped_ = 0;
};

// The font the texts are drawn in; empty when none of the usual places has it.
std::string findFont();

// Opens the window and plays until it is closed, the back key quits or the
// frame limit is reached; commits the store on the way out. `ads` must be the
// game's Ads service: while it shows an advert the window draws its panel and
// runs no game frame. Returns 0, or 1 after a line on stderr when the window
// cannot be opened or the screenshot cannot be written.
// `played`, when given, gets the count of game frames the session played.
int runWindow(Game& game, HouseAds& ads, const WindowOptions& options, std::uint64_t* played = nullptr);

// Whether SDL's accelerated renderer could be a real GPU here: false where no
// render node can be opened, so that auto need not load OpenGL to find out.
bool gpuMayBeThere();
// Whether an OpenGL renderer's name is one of Mesa's software rasterisers.
bool softwareGl(const std::string& glRenderer);

}  // namespace host::sdl
