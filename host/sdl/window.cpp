/*
 * Runs the game in an SDL window. The command line is turned into options first; runWindow() then
 * builds the window, renderer, painter and session, and loops: the pacer says how many frames are
 * due, each takes in events and moves the game or the advert on by one, and one picture serves the
 * batch. While the session is not running the loop waits for events instead, and the pacer starts
 * anew on return. Mouse positions come in window points and the picture is in output pixels, so
 * the geometry helpers stand between the two.
 */
#include "host/sdl/window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include <unistd.h>

#include "host/escape.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/events.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"
#include "host/sdl/controllers.h"
#include "host/sdl/png.h"
#include "host/sdl/screen.h"
#include "host/sdl/sound.h"

namespace host::sdl {

// ---------------------------------------------------------------- options

namespace {

constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;

// The entire string has to be a number of type T: "12x", an empty string, a value too large for T
// and, for an unsigned T, "-1" all give nullopt. from_chars also takes no leading space or plus
// sign.
template <class T>
std::optional<T> whole(std::string_view s) {
    T v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc{} || p != end || s.empty()) return std::nullopt;
    return v;
}

std::optional<float> real(std::string_view s) {
    float v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc{} || p != end || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string inQuotes(std::string_view s) {
    std::string q(1, '\'');
    (q += shown(s)) += '\'';
    return q;
}

}  // namespace

// The first error ends the parsing and comes back as the string of the variant, ready to be shown
// to the user. The check of clicks against the frame limit waits until all words are read, so the
// order of --frames and --click-at does not matter.
std::variant<WindowOptions, std::string> parseWindowOptions(const std::vector<std::string>& args) {
    WindowOptions o;
    bool sawFrames = false, sawShot = false, sawSize = false, sawStore = false, sawRenderer = false, sawRecord = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Takes the next word whatever it looks like and moves i past it, so the loop does not
        // read it as an option. That also lets a value begin with '-'.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // The sense is turned round: a message means the option was seen before, nullopt means go
        // on.
        auto once = [&](bool& seen) -> std::optional<std::string> {
            if (seen) return word + " is given twice";
            seen = true;
            return std::nullopt;
        };
        if (word == "--software") {
            o.software = true;
            o.renderer = RendererChoice::Software;
        } else if (word == "--renderer") {
            if (auto e = once(sawRenderer)) return *e;
            const auto v = value();
            if (!v) return "--renderer needs auto, gpu or software";
            if (*v == "auto") o.renderer = RendererChoice::Auto;
            else if (*v == "gpu") o.renderer = RendererChoice::Gpu;
            else if (*v == "software") o.renderer = RendererChoice::Software;
            else return "--renderer takes auto, gpu or software, got " + inQuotes(*v);
        } else if (word == "--record") {
            if (auto e = once(sawRecord)) return *e;
            const auto v = value();
            if (!v || v->empty()) return "--record needs a file name";
            o.record = *v;
        } else if (word == "--frames") {
            if (auto e = once(sawFrames)) return *e;
            const auto v = value();
            if (!v) return "--frames needs a number of frames";
            const auto n = whole<std::uint64_t>(*v);
            if (!n || *n == 0) return "--frames wants a whole number of frames from 1 up, got " + inQuotes(*v);
            o.frames = *n;
        } else if (word == "--screenshot") {
            if (auto e = once(sawShot)) return *e;
            const auto v = value();
            if (!v || v->empty()) return "--screenshot needs a file name";
            o.screenshot = *v;
        } else if (word == "--store") {
            if (auto e = once(sawStore)) return *e;
            const auto v = value();
            if (!v || v->empty()) return "--store needs a file name";
            o.store = *v;
        } else if (word == "--size") {
            if (auto e = once(sawSize)) return *e;
            const auto v = value();
            if (!v) return "--size needs WIDTHxHEIGHT";
            // The two halves are read apart: "1280x720" splits at index 4 into 1280 and 720.
            // Without an 'x' both are nullopt, and a second 'x' makes the height fail in whole().
            const std::size_t x = v->find('x');
            const auto w = x == std::string::npos ? std::nullopt : whole<int>(std::string_view(*v).substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : whole<int>(std::string_view(*v).substr(x + 1));
            if (!w || !h || *w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide)
                return "--size wants WIDTHxHEIGHT in window points, each from " + std::to_string(kMinSide) + " to " +
                       std::to_string(kMaxSide) + ", got " + inQuotes(*v);
            o.width = *w;
            o.height = *h;
        } else if (word == "--click-at") {
            const auto v = value();
            if (!v) return "--click-at needs FRAME:X:Y";
            const std::size_t a = v->find(':');
            // Exactly two colons are wanted. In "3:1.5:-2" a is 1 and b is 5, so the parts are
            // "3", "1.5" and "-2"; with no first colon b takes npos from a and the test below
            // refuses the word.
            const std::size_t b = a == std::string::npos ? a : v->find(':', a + 1);
            if (b == std::string::npos || v->find(':', b + 1) != std::string::npos)
                return "--click-at wants FRAME:X:Y (X and Y in view units), got " + inQuotes(*v);
            const std::string_view s(*v);
            const auto f = whole<std::uint64_t>(s.substr(0, a));
            if (!f || *f == 0) return "--click-at: the frame of " + inQuotes(*v) + " must be a whole number from 1 up";
            const auto x = real(s.substr(a + 1, b - a - 1));
            const auto y = real(s.substr(b + 1));
            if (!x || !y) return "--click-at: X and Y of " + inQuotes(*v) + " must be numbers (view units)";
            o.clicks.push_back({*f, {*x, *y}});
        } else if (!word.empty() && word[0] == '-') {
            return "unknown option " + inQuotes(word);
        } else {
            return "unexpected argument " + inQuotes(word);
        }
    }
    if (o.software && o.renderer != RendererChoice::Software) return "--software and --renderer disagree";
    // Kept in step, so that `--renderer software` sets the flag as `--software` does.
    o.software = o.renderer == RendererChoice::Software;
    // A click whose release would come after the last frame would leave the pointer held.
    if (o.frames)
        for (const ScriptedClick& c : o.clicks)
            if (c.frame >= o.frames)
                return "--click-at at frame " + std::to_string(c.frame) +
                       " needs --frames above it (its release comes a frame later), got --frames " +
                       std::to_string(o.frames);
    return o;
}

// ---------------------------------------------------------------- geometry

Vec2 pointToPixel(Vec2 point, int windowW, int windowH, int outputW, int outputH) {
    // Each axis has its own scale: a window 800 points wide with 1600 output pixels gives 2, so
    // point 100 is pixel 200. A window side of 0 or less gives scale 1 rather than being divided
    // by.
    const float sx = windowW > 0 ? static_cast<float>(outputW) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(outputH) / static_cast<float>(windowH) : 1.0f;
    return {point.x * sx, point.y * sy};
}

Vec2 pixelToPoint(Vec2 pixel, int windowW, int windowH, int outputW, int outputH) {
    const float sx = outputW > 0 ? static_cast<float>(windowW) / static_cast<float>(outputW) : 1.0f;
    const float sy = outputH > 0 ? static_cast<float>(windowH) / static_cast<float>(outputH) : 1.0f;
    return {pixel.x * sx, pixel.y * sy};
}

// The first of the places that holds a file wins. Where none does, the empty string makes the
// painter go without texts; the error_code form keeps a place that cannot be looked at from
// throwing.
std::string findFont() {
    static constexpr const char* kPlaces[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",          "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    for (const char* place : kPlaces) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(place, ec)) return place;
    }
    return {};
}

// ---------------------------------------------------------------- pacing

std::uint64_t FramePacer::take(std::int64_t elapsedNs) {
    // Time before the start owes nothing. At 0 ns one frame is due already, by the + 1 below; at
    // 50 ms it is 50,000,000 * 60 / 1,000,000,000 + 1 = 4.
    if (elapsedNs < 0) return 0;
    // Frames whose time has come: frame n is due at n/60 s.
    const std::uint64_t due = static_cast<std::uint64_t>(elapsedNs) * kFramesPerSecond / 1'000'000'000ull + 1;
    if (due <= accounted_) return 0;
    const std::uint64_t owed = due - accounted_;
    const std::uint64_t now = std::min(owed, kMaxCatchUp);
    // All owed frames are struck off, also those above kMaxCatchUp: they are dropped, not run
    // later, so after a long stall the game goes on from where it was instead of racing. run_ and
    // dropped_ together grow by what accounted_ grows by.
    accounted_ = due;
    run_ += now;
    dropped_ += owed - now;
    return now;
}

std::int64_t FramePacer::nextDueNs() const {
    // Rounded up, so that a sleep until then never wakes a nanosecond early.
    return static_cast<std::int64_t>((accounted_ * 1'000'000'000ull + kFramesPerSecond - 1) / kFramesPerSecond);
}

// ---------------------------------------------------------------- renderer choice

bool gpuMayBeThere() {
    // Mesa's hardware drivers and the vendors' all go through a DRM render node.
    std::error_code ec;
    // With the error_code form a missing /dev/dri gives an empty loop, and so false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // A node that this user cannot open for reading and writing is of no use, so it counts as
        // absent.
        if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

// Looks for the names of CPU rasterizers anywhere in the string. An empty name, as glRendererOf()
// gives for a renderer that is not OpenGL, yields false.
bool softwareGl(const std::string& glRenderer) {
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(cpu) != std::string::npos) return true;
    return false;
}

// ---------------------------------------------------------------- the window

namespace {

// Ties SDL's life to a scope. runWindow() declares it first, so SDL_Quit() runs after the window,
// the renderer and the textures are gone.
struct SdlLibrary {
    bool ok = false;
    SdlLibrary() { ok = SDL_Init(SDL_INIT_VIDEO) == 0; }
    ~SdlLibrary() { SDL_Quit(); }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

struct TtfLibrary {
    bool ok = false;
    TtfLibrary() { ok = TTF_Init() == 0; }
    ~TtfLibrary() {
        if (ok) TTF_Quit();
    }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
};

// When the program started, near enough: when this library's statics were made.
std::chrono::steady_clock::time_point processStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}
// Makes the first call while the statics are set up. Without it the start would be taken when
// reportStart() first asks, and the time would come out near 0.
[[maybe_unused]] const auto kStartTaken = processStart();

// The time to the first frame shown: from BOMBCUBE_STARTED_AT when a launcher
// gave it (seconds since the epoch taken just before exec: the loading of the
// libraries counts), and from this library's statics.
void reportStart() {
    const double own =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart()).count();
    const char* at = std::getenv("BOMBCUBE_STARTED_AT");
    if (!at) return (void)std::fprintf(stderr, "bombcube: first frame after %.1f ms\n", own);
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "bombcube: first frame after %.1f ms (%.1f ms after the program's statics)\n",
                 (now - std::atof(at)) * 1e3, own);
}

class SteadyClock final : public FrameClock {
public:
    std::int64_t nowNs() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // Takes times on the scale of nowNs(): both count from the steady clock's own zero. A time
    // already past returns at once.
    void sleepUntilNs(std::int64_t t) override {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(t)));
    }
};

// Reads back what the renderer holds now, so it has to run after drawing and before
// SDL_RenderPresent(), after which the contents are not defined. A failure is told on stderr and
// returned as false.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SurfaceHandle shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        std::fprintf(stderr, "bombcube: cannot read the frame for the screenshot: %s\n", SDL_GetError());
        return false;
    }
    if (std::string error; !savePng(shot.get(), file, error)) {
        std::fprintf(stderr, "bombcube: cannot write the screenshot %s: %s\n", shown(file).c_str(), shown(error).c_str());
        return false;
    }
    return true;
}

// The accelerated renderer's OpenGL, by name; empty when it is not OpenGL.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // Fetched through SDL, so the program itself need not link against OpenGL for this call.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string{};
}

// Tries accelerated with vsync, accelerated without, then software. A forced Gpu keeps an OpenGL
// that runs on the CPU, where Auto gives it up, and still falls back to software when no
// accelerated renderer can be made. The handle is null if that fails as well.
RendererHandle makeRenderer(SDL_Window* window, RendererChoice choice) {
    RendererHandle r;
    if (choice != RendererChoice::Software) {
        r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!r) r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
        // A CPU drawing through OpenGL is slower and far heavier than SDL's own software renderer.
        if (r && choice == RendererChoice::Auto && softwareGl(glRendererOf(r.get()))) r.reset();
    }
    if (!r) {
        // No GPU at all: SDL would otherwise hand the window's pixels to GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    return r;
}

}  // namespace

// Returns 1 when video, the window or the renderer cannot be had, or when a screenshot fails, else
// 0. `played` is written at the normal end alone. The locals are declared from used to user, so
// they are destroyed the other way round: the painter goes before the renderer, and that before
// the window and SDL.
int runWindow(Game& game, HouseAds& ads, const WindowOptions& options, std::uint64_t* played) {
    SdlLibrary sdl;
    if (!sdl.ok) {
        std::fprintf(stderr, "bombcube: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    TtfLibrary ttf;

    // Decided before OpenGL loads where it can be: without a render node there is no GPU to find.
    RendererChoice choice = options.renderer;
    if (choice == RendererChoice::Auto && !gpuMayBeThere()) choice = RendererChoice::Software;
    if (choice == RendererChoice::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowHandle window(
        SDL_CreateWindow("bombcube", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::fprintf(stderr, "bombcube: cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    RendererHandle renderer = makeRenderer(window.get(), choice);
    if (!renderer) {
        std::fprintf(stderr, "bombcube: cannot draw in the window: %s\n", SDL_GetError());
        return 1;
    }
    Painter painter(renderer.get(), ttf.ok ? findFont() : std::string{});
    if (!ttf.ok)
        std::fprintf(stderr, "bombcube: cannot start SDL_ttf (%s); texts are not drawn\n", TTF_GetError());
    else if (!painter.hasFont())
        std::fprintf(stderr, "bombcube: %s; texts are not drawn\n", painter.fontError().c_str());

    Session session(game, options.controls);
    session.setInputLog(options.inputLog);
    session.advertShowing = [&ads] { return ads.showing(); };
    if (options.advertFinished) {
        // The advert shows in the frame after this many were played.
        ads.opened = [&session] { return session.played(); };
        ads.finished = options.advertFinished;
    }
    std::optional<Sound> sound;
    std::optional<Controllers> controllers;

    WindowSize size{options.width, options.height, options.width, options.height};
    auto measure = [&] {
        SDL_GetWindowSize(window.get(), &size.windowW, &size.windowH);
        int w = 0, h = 0;
        // A minimised window has no pixels; the game keeps the last viewport.
        if (SDL_GetRendererOutputSize(renderer.get(), &w, &h) == 0 && w > 0 && h > 0) {
            size.outputW = w;
            size.outputH = h;
            session.setViewport(w, h);
        }
    };
    EventRouter events(session, ads);
    events.pauseWhenUnfocused(options.pauseWhenUnfocused);

    // Puts scripted clicks in SDL's own queue, so they take the same way as real ones. A click at
    // frame 5 is pressed at window frame 5 and released at 6.
    auto pushClicks = [&](std::uint64_t frame) {
        for (const ScriptedClick& c : options.clicks) {
            const bool down = c.frame == frame, up = c.frame + 1 == frame;
            if (!down && !up) continue;
            const Vec2 point =
                pixelToPoint(game.viewToScreen(c.view), size.windowW, size.windowH, size.outputW, size.outputH);
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.timestamp = SDL_GetTicks();
            e.button.windowID = SDL_GetWindowID(window.get());
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(std::lround(point.x));
            e.button.y = static_cast<Sint32>(std::lround(point.y));
            if (SDL_PushEvent(&e) < 0) std::fprintf(stderr, "bombcube: cannot queue the click: %s\n", SDL_GetError());
        }
    };

    // Only a frame whose picture changed is drawn and presented.
    Screen screen(renderer.get(), painter);
    std::uint64_t fullscreenDone = 0;
    auto handle = [&](const SDL_Event& e) {
        // Pointer events after a resize are in the new size's coordinates.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) measure();
        if (e.type == SDL_RENDER_DEVICE_RESET) painter.forgetTexts();
        // The window's pixels may be gone: the next frame draws them again.
        if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) screen.forget();
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED))
            screen.forget();
        events.handle(e, size);
        for (; fullscreenDone < session.fullscreenToggles(); ++fullscreenDone) {
            const bool full = SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    };
    auto pumpEvents = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    };

    // Chooses one of three pictures. The flags of over() come from the same two questions, so a
    // new branch here needs a flag there; otherwise the Screen could take two different pictures
    // for the same one.
    auto draw = [&] {
        if (ads.showing())
            painter.drawAdvert(ads, game.input().viewport);
        else if (session.covered())
            painter.drawCovered(game);
        else
            painter.drawScene(game);
    };

    // What the window draws over or instead of the scene, for its Screen.
    auto over = [&] { return (session.covered() ? 1u : 0u) | (ads.showing() ? 2u : 0u); };

    SteadyClock steady;
    FrameClock& clock = options.clock ? *options.clock : steady;
    int result = 0;
    bool shot = false;
    std::uint64_t frame = 0;  // window frames run
    FramePacer pacer;
    std::int64_t start = clock.nowNs();
    measure();
    bool done = false;
    bool wasRunning = true;
    bool reported = false;
    auto quitting = [&] { return events.quitAsked() || session.quitAsked(); };
    auto slot = [&] {
        if (options.everySlot)
            options.everySlot(Slot{frame, session.inBackground(), session.covered(), screen.drawn(), screen.forgotten()});
    };
    // One round either waits and goes back to the top, while the session is not running, or plays
    // the frames due and draws once. The loop is left when the last frame was played or quitting
    // was asked for.
    while (!done && !quitting()) {
        if (!session.running()) {
            slot();
            // Nothing runs and no game time passes: sound stops, the window
            // waits for the events that bring it back.
            if (wasRunning) {
                if (sound) sound->hold(true);
                if (options.wentAway && session.inBackground()) options.wentAway(session.played());
            }
            wasRunning = false;
            // A covered session still shows its cover; the Screen keeps later rounds from drawing
            // it again while it stays the same.
            if (session.covered() && screen.frame(game, over(), draw)) SDL_RenderPresent(renderer.get());
            if (options.clock) {
                // A clock from the options need not follow real time, so 50 ms pass on it rather
                // than in SDL's wait.
                clock.sleepUntilNs(clock.nowNs() + 50'000'000);
            } else {
                SDL_Event e;
                if (SDL_WaitEventTimeout(&e, 100)) handle(e);
            }
            pumpEvents();
            continue;
        }
        if (!wasRunning) {
            // The frame clock starts again from the return: no burst of catch-up frames.
            wasRunning = true;
            pacer = FramePacer{};
            start = clock.nowNs();
            if (sound) sound->hold(false);
        }
        const std::uint64_t run = pacer.take(clock.nowNs() - start);
        if (run == 0) {
            clock.sleepUntilNs(start + pacer.nextDueNs());
            continue;
        }
        slot();
        bool last = false;
        for (std::uint64_t i = 0; i < run && !last && session.running(); ++i) {
            ++frame;
            // In this order: the size first, as pushClicks() converts with it, then the clicks, so
            // that pumpEvents() delivers them in the very frame they name.
            measure();
            pushClicks(frame);
            pumpEvents();
            // The events just handled may have closed the game or sent it away, and then this
            // frame is not played.
            if (quitting() || !session.running()) break;
            if (ads.showing())
                ads.tick();
            else
                session.frame();
            // setOn() goes before play() and setMusic(), which both go by it. They run for each
            // frame played, not once a picture, so catch-up frames have their cues passed on too.
            if (sound && sound->on() != session.soundOn()) sound->setOn(session.soundOn());
            if (sound) sound->play(game.cues());
            if (sound) sound->setMusic(session.music());
            last = options.frames != 0 && frame >= options.frames;
        }
        if (quitting()) break;
        // Stopped in the middle of the batch: nothing is drawn here, and the top of the loop holds
        // the sound and waits.
        if (!session.running()) continue;
        // A screenshot is read from the renderer: that frame is drawn whatever it shows.
        const bool shoot = last && !options.screenshot.empty();
        // One picture for the whole batch: after three catch-up frames the last state is shown.
        if (screen.frame(game, over(), draw, shoot)) {
            // The pixels are read before the frame is presented, when they are still there.
            if (shoot) {
                shot = true;
                if (!saveScreenshot(renderer.get(), options.screenshot)) result = 1;
            }
            SDL_RenderPresent(renderer.get());
        }
        // Audio opens once the first frame shows: the window comes up sooner.
        if (!reported && std::getenv("BOMBCUBE_REPORT_START")) reportStart();
        reported = true;
        if (!sound && options.sound) {
            sound.emplace();
            sound->setOn(session.soundOn());
        }
        // Controllers and vibration too: the first frame does not wait for their devices.
        if (!controllers && options.controllers) {
            controllers.emplace();
            events.useControllers(&*controllers);
            // Holds a reference to a local of this function, so it has to be cleared before
            // returning, as is done at the end.
            game.feel().motor = [&controllers](int ms) {
                if (controllers) controllers->pulse(ms);
            };
        }
        if (controllers) game.feel().canVibrate = controllers->canVibrate();
        done = last;
    }
    if (!shot && !options.screenshot.empty()) {
        // Closed before a frame limit: the shot shows the state it was closed in.
        draw();
        if (!saveScreenshot(renderer.get(), options.screenshot)) result = 1;
    }
    // Both the frame limit and a quit lead here, so the prefs are committed however the loop
    // ended.
    game.prefs().commit();
    // The motor goes with the window.
    game.feel().motor = nullptr;
    if (played) *played = session.played();
    return result;
}

}  // namespace host::sdl
