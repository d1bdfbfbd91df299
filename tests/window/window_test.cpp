// The window backend: its command line, the letterbox and pointer maths, the
// house advert's panel, the painter (on SDL's software renderer drawing into a
// surface, so no display is needed) and, where a display is, the real window.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/events.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"
#include "host/sdl/window.h"
#include "host/web.h"
#include "tests/host/probe.h"

namespace {

using host::Color;
using host::Game;
using host::ObjectDef;
using host::ShapeKind;
using host::ShowResult;
using host::Space;
using host::Vec2;
using host::Vec3;
using host::sdl::HouseAds;
using host::sdl::WindowOptions;
using probe::Log;
using probe::Probe;
using probe::probeOn;

// ---------------------------------------------------------------- options

WindowOptions parseOk(const std::vector<std::string>& args) {
    // The parser hands back a variant: either the options or the text of an error. Looking for the
    // error first means the std::get at the end runs only when the options are there, so it cannot
    // throw.
    auto parsed = host::sdl::parseWindowOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        // ADD_FAILURE marks the test as failed but does not stop it: the caller goes on with
        // default options, and its later checks may fail as well. The first message, with the
        // parser's own words, is the one to read.
        ADD_FAILURE() << "rejected: " << *error;
        return {};
    }
    return std::get<WindowOptions>(parsed);
}

// Zero frames and empty strings stand for options that were not given. The parser refuses
// "--frames 0", so a frame count of 0 in the result cannot have come from the command line.
TEST(WindowOptions, NoWordsGiveTheDefaults) {
    const WindowOptions o = parseOk({});
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.frames, 0u);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.clicks.empty());
    EXPECT_FALSE(o.software);
    EXPECT_FALSE(o.store);
}

// Both click frames, 30 and 60, lie below the 120 of --frames; a click at or past the limit would
// be refused and the whole line with it. The first click, "30:-2.5:1", splits into frame 30, x
// -2.5 and y 1, so signs and fractions must survive the split.
TEST(WindowOptions, ReadsEveryOption) {
    const WindowOptions o =
        parseOk({"--frames", "120", "--screenshot", "/tmp/a.png", "--click-at", "30:-2.5:1", "--click-at",
                 "60:8.8:-4.75", "--size", "800x450", "--software", "--store", "p.db"});
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.screenshot, "/tmp/a.png");
    // An ASSERT, since the lines below index both clicks: with fewer of them the test has to stop
    // here and not read past the end of the vector.
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].frame, 30u);
    EXPECT_FLOAT_EQ(o.clicks[0].view.x, -2.5f);
    EXPECT_FLOAT_EQ(o.clicks[0].view.y, 1.0f);
    EXPECT_EQ(o.clicks[1].frame, 60u);
    EXPECT_FLOAT_EQ(o.clicks[1].view.x, 8.8f);
    EXPECT_FLOAT_EQ(o.clicks[1].view.y, -4.75f);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 450);
    EXPECT_TRUE(o.software);
    EXPECT_EQ(o.store, "p.db");
}

// Two options can ask for the software renderer, and two fields tell of it. Whichever option is
// used, the fields must agree, and giving both is accepted as long as they say the same.
TEST(WindowOptions, TheRendererIsAutoUnlessChosenAndSoftwareIsOneOfTheChoices) {
    using host::sdl::RendererChoice;
    struct Case {
        std::vector<std::string> args;
        RendererChoice choice;
    };
    for (const Case& c : {Case{{}, RendererChoice::Auto}, Case{{"--renderer", "auto"}, RendererChoice::Auto},
                          Case{{"--renderer", "gpu"}, RendererChoice::Gpu},
                          Case{{"--renderer", "software"}, RendererChoice::Software},
                          Case{{"--software"}, RendererChoice::Software},
                          Case{{"--software", "--renderer", "software"}, RendererChoice::Software}}) {
        const WindowOptions o = parseOk(c.args);
        EXPECT_EQ(o.renderer, c.choice) << c.args.size();
        // The flag must follow the choice both ways: "--renderer software" sets it although
        // --software was not given, and "auto" and "gpu" leave it off.
        EXPECT_EQ(o.software, c.choice == RendererChoice::Software);
    }
    EXPECT_EQ(parseOk({"--record", "s.play"}).record, "s.play");
}

TEST(RendererChoice, MesasCpuRasterisersAreSoftwareAndGpusAreNot) {
    for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "Software Rasterizer"})
        EXPECT_TRUE(host::sdl::softwareGl(cpu)) << cpu;
    // One of these graphics cards has "LLVM 15.0.6" in its name, just as the first of the CPU
    // rasterisers does. A match on "LLVM" alone would therefore take a real GPU for software, so
    // the test has to look for more telling words.
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                            "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", ""})
        EXPECT_FALSE(host::sdl::softwareGl(gpu)) << gpu;
}

// The clicks stay in the order they were given, frame 500 before frame 2, so the parser does not
// sort them and a reader of the list must not count on rising frames. With no --frames there is no
// upper limit to hold a click's frame against.
TEST(WindowOptions, ClicksWithoutAFrameLimitNeedNoOrder) {
    const WindowOptions o = parseOk({"--click-at", "500:0:0", "--click-at", "2:1:1"});
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].frame, 500u);
    EXPECT_EQ(o.clicks[1].frame, 2u);
}

// Each case is refused with a message that holds the given piece of text, usually the offending
// word in quotes or the form that was expected. The rest of the message may be reworded freely;
// changing one of these pieces means changing the table.
TEST(WindowOptions, BadWordsAreNamedInTheError) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Numbers have to be read to their end and fit their type: "10x" leaves a letter over, and the
    // 23 nines overflow. "nan" and "inf" are refused although the C number parsers accept them,
    // since a click needs a real place in the view. A click in frame 10 of a 10 frame run is
    // refused too: the limit must be above it.
    const std::vector<Case> cases = {
        {{"--frames"}, "--frames needs"},
        {{"--frames", "abc"}, "'abc'"},
        {{"--frames", "0"}, "from 1 up"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--frames", "10x"}, "'10x'"},
        {{"--frames", "99999999999999999999999"}, "'99999999999999999999999'"},
        {{"--frames", "5", "--frames", "6"}, "--frames is given twice"},
        {{"--screenshot"}, "--screenshot needs a file"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--click-at"}, "--click-at needs"},
        {{"--click-at", "10:1"}, "FRAME:X:Y"},
        {{"--click-at", "10:1:2:3"}, "FRAME:X:Y"},
        {{"--click-at", "0:1:2"}, "from 1 up"},
        {{"--click-at", "x:1:2"}, "the frame of"},
        {{"--click-at", "10:one:2"}, "must be numbers"},
        {{"--click-at", "10:1:"}, "must be numbers"},
        {{"--click-at", "10:nan:2"}, "must be numbers"},
        {{"--click-at", "10:inf:2"}, "must be numbers"},
        {{"--frames", "10", "--click-at", "10:0:0"}, "--frames above it"},
        {{"--size", "800"}, "WIDTHxHEIGHT"},
        {{"--size", "8x450"}, "'8x450'"},
        {{"--size", "800x99999"}, "'800x99999'"},
        {{"--store"}, "--store needs"},
        {{"--renderer"}, "--renderer needs"},
        {{"--renderer", "opengl"}, "'opengl'"},
        {{"--renderer", "gpu", "--renderer", "gpu"}, "--renderer is given twice"},
        {{"--software", "--renderer", "gpu"}, "disagree"},
        {{"--record"}, "--record needs"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level1"}, "unexpected argument 'level1'"},
        // What a terminal would act on is shown escaped.
        {{"--renderer", "\x1b]0;X\x07"}, "'\\x1b]0;X\\x07'"},
        {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
    };
    for (const Case& c : cases) {
        // The brackets keep the words apart in the failure message, so that an empty word still
        // shows: "--screenshot" followed by nothing in quotes is printed as [--screenshot][].
        std::string joined;
        for (const auto& w : c.args) joined += "[" + w + "]";
        const auto parsed = host::sdl::parseWindowOptions(c.args);
        const auto* error = std::get_if<std::string>(&parsed);
        // When the words are accepted there is no error string and the pointer is null. The ASSERT
        // ends the test before the next line reads through it.
        ASSERT_TRUE(error) << joined << " was accepted";
        EXPECT_NE(error->find(c.mentions), std::string::npos) << joined << ": " << *error;
    }
}

// ---------------------------------------------------------------- letterbox and pointer maths

TEST(Letterbox, CentresTheLargest16By9Rectangle) {
    struct Case {
        int w, h;
        host::Viewport expected;
    };
    // The tighter side decides the size. A 2000 × 720 window is limited by its height: 720 × 16 /
    // 9 is 1280 wide, which leaves 720 to share, 360 a side. A 1000 × 1000 window is limited by
    // its width: 562.5 high becomes 563, and the offset of 218.5 becomes 218.
    const std::vector<Case> cases = {
        {1280, 720, {0, 0, 1280, 720}},
        {1920, 1080, {0, 0, 1920, 1080}},
        {2000, 720, {360, 0, 1280, 720}},   // bars left and right
        {1000, 1000, {0, 218, 1000, 563}},  // bars above and below, on whole pixels
        {720, 1280, {0, 437, 720, 405}},    // a phone held upright
        {0, 0, {0, 0, 1, 1}},               // a minimised window still divides safely
    };
    for (const Case& c : cases) {
        const host::Viewport v = host::sdl::letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.h, c.expected.h) << c.w << "x" << c.h;
    }
}

// SDL reports the mouse in window points, while the game works in output pixels. The factor is
// output over window, here 1280 / 640 = 2, so the point (100, 50) is the pixel (200, 100).
TEST(PointerMaths, WindowPointsBecomeOutputPixelsOnADenseDisplay) {
    // A window of 640 × 360 points drawn on 1280 × 720 pixels.
    const Vec2 px = host::sdl::pointToPixel({100, 50}, 640, 360, 1280, 720);
    EXPECT_FLOAT_EQ(px.x, 200);
    EXPECT_FLOAT_EQ(px.y, 100);
    // The way back must undo the first step exactly, or a click scripted in pixels and sent as a
    // window event would land beside its target.
    const Vec2 back = host::sdl::pixelToPoint(px, 640, 360, 1280, 720);
    EXPECT_FLOAT_EQ(back.x, 100);
    EXPECT_FLOAT_EQ(back.y, 50);
    const Vec2 same = host::sdl::pointToPixel({100, 50}, 1280, 720, 1280, 720);
    EXPECT_FLOAT_EQ(same.x, 100);
    EXPECT_FLOAT_EQ(same.y, 50);
}

// ---------------------------------------------------------------- pacing

constexpr std::int64_t kFrameNs = 1'000'000'000 / 60;  // 16.666… ms, rounded down

// Due times are reckoned from the frame's number and rounded up to a whole nanosecond, not summed
// from rounded steps. Frame 1 is due at 16 666 667, frame 2 at 33 333 334 and frame 3 at exactly
// 50 000 000; three steps of 16 666 667 would give 50 000 001 instead.
TEST(FramePacer, RunsEachSixtiethOfASecondOnceOnTheClock) {
    host::sdl::FramePacer p;
    EXPECT_EQ(p.take(0), 1u);  // the first frame at once
    // The same clock reading a second time yields nothing: a frame is handed out once, however
    // often the clock is looked at.
    EXPECT_EQ(p.take(0), 0u);
    EXPECT_EQ(p.nextDueNs(), kFrameNs + 1);
    EXPECT_EQ(p.take(kFrameNs), 0u);  // a nanosecond early
    EXPECT_EQ(p.take(kFrameNs + 1), 1u);
    EXPECT_EQ(p.take(33'333'333), 0u);  // frame 2 is due at 33 333 333.3 ns
    EXPECT_EQ(p.take(33'333'334), 1u);
    EXPECT_EQ(p.nextDueNs(), 50'000'000);

    // Woken at every due time for a minute: no frame lost or doubled by rounding.
    host::sdl::FramePacer minute;
    // The loop moves on only because take() pushes the next due time forward; a pacer that gave 0
    // at its own due time would hang here. Frames 0 to 3599 fall due before the minute is up,
    // which makes 3600. Frame 3600 is due at exactly 60 seconds and stays out.
    std::uint64_t frames = 0;
    while (minute.nextDueNs() < 60'000'000'000) frames += minute.take(minute.nextDueNs());
    EXPECT_EQ(frames, 3600u);
    EXPECT_EQ(minute.dropped(), 0u);
}

// After a stall of four frames, frames 1 to 4 are due at once: three are run and the fourth is
// counted as dropped. Run and dropped together equal the stall, so no frame goes missing
// uncounted, even when 97 of 100 are given up.
TEST(FramePacer, CatchesUpAtMostThreeFramesAndDropsTheRestOfABacklog) {
    struct Case {
        std::int64_t stallFrames;  // how late the second look at the clock is
        std::uint64_t run, dropped;
    };
    for (const Case c : {Case{2, 2, 0}, Case{3, 3, 0}, Case{4, 3, 1}, Case{100, 3, 97}}) {
        host::sdl::FramePacer p;
        ASSERT_EQ(p.take(0), 1u);
        // The division rounds down and the added nanosecond carries the reading to the due time or
        // just past it. For a stall of 2 that is 33 333 333 + 1, the very nanosecond at which
        // frame 2 falls due.
        const std::int64_t late = c.stallFrames * 1'000'000'000 / 60 + 1;
        EXPECT_EQ(p.take(late), c.run) << c.stallFrames;
        EXPECT_EQ(p.dropped(), c.dropped) << c.stallFrames;
        // Back on the grid: the next frame is the next sixtieth, not a burst.
        EXPECT_EQ(p.take(late), 0u);
        // The next due time lies after the late reading, but by no more than one frame. For a
        // stall of 4 the reading is 66 666 667 and frame 5 is due at 83 333 334, exactly at the
        // upper bound. A pacer that kept its backlog would fail the first check, one that
        // restarted its grid too far ahead the second.
        EXPECT_GT(p.nextDueNs(), late);
        EXPECT_LE(p.nextDueNs(), late + kFrameNs + 1);
    }
}

// ---------------------------------------------------------------- events

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // SDL_Event is a union, so it is cleared first and then filled through the member that belongs
    // to its type. The position is in window points. A "which" of 0 stands for an ordinary mouse;
    // tests pass SDL_TOUCH_MOUSEID to imitate the events SDL derives from touches.
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    // Motion events are read through e.motion, whose layout differs from that of e.button. Filling
    // the wrong member of the union would put the coordinates where the router does not look for
    // them.
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in points as for the
// mouse: (0.5, 0.5) in a 1280 × 720 window is the pixel (640, 360).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Events : testing::Test {
    // The order of these members matters. The game is built on the prefs, adverts and web above
    // it, the session on the game, and the router on the session and the adverts; C++ builds them
    // from the top down and destroys them from the bottom up.
    host::MemoryPrefs prefs;
    HouseAds ads;
    host::RecordingWeb web;
    Game game{{prefs, ads, web}, {}};
    host::Session session{game, {}};
    host::sdl::EventRouter router{session, ads};
    host::sdl::WindowSize size;  // 1280 × 720 points on as many pixels

    // What the game got, as "press x y" / "release x y" / "move x y".
    std::vector<std::string> taken() {
        std::vector<std::string> out;
        // take() empties the game's queue, so a second call to taken() tells only of what arrived
        // since the first. The casts cut off fractions of a pixel, which is why the tests choose
        // positions that come out whole.
        for (const host::PointerEvent& e : game.input().take()) {
            const char* kind = e.kind == host::PointerKind::Press     ? "press"
                               : e.kind == host::PointerKind::Release ? "release"
                                                                      : "move";
            out.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(e.screen.x)) + " " +
                          std::to_string(static_cast<int>(e.screen.y)));
        }
        return out;
    }
    using Seen = std::vector<std::string>;
};

TEST_F(Events, TheMouseIsThePointerInOutputPixels) {
    size = {640, 360, 1280, 720};  // a dense display: two pixels a point
    // Motion with no button held reaches the game too: it is the first entry expected below.
    router.handle(mouseMotion(10, 20), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), size);
    router.handle(mouseMotion(110, 60), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONUP, 120, 70), size);
    EXPECT_EQ(taken(), (Seen{"move 20 40", "press 200 100", "move 220 120", "release 240 140"}));
}

TEST_F(Events, OtherButtonsAndSdlsMouseCopiesOfTouchesAreNotThePointer) {
    router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT), size);
    // For a touch SDL sends finger events and, marked with SDL_TOUCH_MOUSEID, mouse events as
    // well. The router follows the fingers, so passing these on would give the game each touch
    // twice.
    router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 2, 2, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), size);
    router.handle(mouseMotion(3, 3, SDL_TOUCH_MOUSEID), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONUP, 2, 2, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), size);
    EXPECT_TRUE(taken().empty());
}

TEST_F(Events, OnlyTheFirstFingerIsThePointer) {
    router.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), size);
    router.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), size);  // a second finger
    router.handle(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONUP, 5, 5), size);  // the mouse does not lift the finger
    router.handle(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), size);
    router.handle(finger(SDL_FINGERUP, 8, 0.2f, 0.2f), size);
    router.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.75f), size);
    // Finger 7 took the pointer, and until it lifts, nothing from finger 8 or the mouse may press,
    // move or release it. Its move to 0.25 of the width is 320 pixels, and its lift at 0.75 of the
    // height is 540.
    EXPECT_EQ(taken(), (Seen{"press 640 360", "move 320 360", "release 320 540"}));
    // With the first one up, the next touch is the pointer.
    router.handle(finger(SDL_FINGERDOWN, 8, 0.5f, 0.25f), size);
    EXPECT_EQ(taken(), (Seen{"press 640 180"}));
}

TEST_F(Events, APressThatOpenedAnAdvertIsReleasedInTheGame) {
    router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), size);
    // The adverts have to be initialised before show(): until then a placement's content is not
    // showable and show() opens nothing.
    ads.initialize("1234567", false);
    ads.show(ads.placementContent("rewardedVideo"), {});
    router.handle(mouseMotion(110, 110), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONUP, 120, 120), size);
    // The game had already received the press, so it must get the release as well, even though the
    // advert opened in between. Otherwise the game would be left with a pointer that is held down
    // for good.
    EXPECT_EQ(taken(), (Seen{"press 100 100", "move 110 110", "release 120 120"}));

    // Presses while it shows are the panel's: a click on Skip closes it, the game sees nothing.
    for (int i = 0; i < HouseAds::kSkipFrom; ++i) ads.tick();
    // The button exists only from the tick counted to above, so reading its centre any earlier
    // would go through an empty optional. The centre is in view units and is turned into pixels
    // here; with one pixel to a point, these can be sent as mouse coordinates unchanged.
    const host::Vec2 skip = game.viewToScreen(ads.button()->centre);
    router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(skip.x), static_cast<int>(skip.y)), size);
    router.handle(mouseMotion(static_cast<int>(skip.x), static_cast<int>(skip.y)), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(skip.x), static_cast<int>(skip.y)), size);
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(taken().empty());
}

TEST_F(Events, ClosingTheWindowAsksToQuitAndKeysGoToTheSession) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool quits;
    };
    // The empty braces clear each event, so that fields not set below, such as a key's repeat flag
    // and modifiers, read as zero and not as leftover memory.
    SDL_Event quit{}, close{}, escape{}, other{}, resized{};
    quit.type = SDL_QUIT;
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_RESIZED;
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_SPACE;
    // Escape is the back key: it quits only where the scenes say so.
    for (const Case& c : {Case{"quit", quit, true}, Case{"close", close, true}, Case{"escape", escape, false},
                          Case{"space", other, false}, Case{"resize", resized, false}}) {
        // A new router for each case, so that a quit asked for by an earlier event cannot make a
        // later one seem to quit.
        host::sdl::EventRouter r(session, ads);
        r.handle(c.event, size);
        EXPECT_EQ(r.quitAsked(), c.quits) << c.what;
    }
}

SDL_Event keyDown(SDL_Keycode k, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST_F(Events, KeysMuteToggleFullscreenAndBackQuitsWhereTheScenesSay) {
    host::Controls c;
    // The back key asks the scenes through this hook whether it may quit. The fixture's own
    // session was made without the hook, and there Escape does not quit; hence a session and a
    // router of this test's own.
    c.backQuits = [](Game&) { return true; };
    host::Session s(game, c);
    host::sdl::EventRouter r(s, ads);
    r.handle(keyDown(SDLK_m), size);
    EXPECT_EQ(prefs.get("Sound"), 0);
    // Taking the repeat for a press would switch the sound back on, and holding the key down would
    // make it flicker.
    r.handle(keyDown(SDLK_m, 0, 1), size);  // a held key's repeats are not presses
    EXPECT_EQ(prefs.get("Sound"), 0);
    r.handle(keyDown(SDLK_F11), size);
    r.handle(keyDown(SDLK_RETURN, KMOD_LALT), size);
    r.handle(keyDown(SDLK_RETURN), size);  // Enter alone is nothing
    // F11 and Alt with Enter count one each. The session only counts the requests; the plain Enter
    // adds nothing.
    EXPECT_EQ(s.fullscreenToggles(), 2u);
    EXPECT_FALSE(s.quitAsked());
    r.handle(keyDown(SDLK_AC_BACK), size);
    EXPECT_TRUE(s.quitAsked());
}

// What the session was told, as the lines of a recording.
struct Lines final : host::InputLog {
    std::vector<std::string> seen;
    // Keeps the text of each entry and leaves the number that comes with it aside, so that the
    // test compares the inputs and their order alone.
    void input(std::uint64_t, const std::string& line) override { seen.push_back(line); }
};

TEST_F(Events, EachEventReachesTheSessionAsTheInputItIs) {
    Lines lines;
    session.setInputLog(&lines);
    // The Escape key and the phone's back key are both logged as "key Escape", so a recording does
    // not tell them apart. Likewise minimising and restoring the window appear as "background" and
    // "foreground", the same words whatever caused them.
    router.handle(keyDown(SDLK_ESCAPE), size);
    router.handle(keyDown(SDLK_AC_BACK), size);
    router.handle(keyDown(SDLK_m), size);
    router.handle(keyDown(SDLK_F11), size);
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), size);
    router.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), size);
    router.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), size);
    router.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 50), size);
    EXPECT_EQ(lines.seen, (std::vector<std::string>{"key Escape", "key Escape", "key M", "key F11", "unfocus",
                                                    "background", "foreground", "pointer down 100 50",
                                                    "pointer up 100 50"}));
    // Where the focus comes and goes at random (a shared test display), losing it is nothing.
    lines.seen.clear();
    // With the switch off, the loss of focus is dropped before the session hears of it, so it
    // neither pauses the game nor leaves a line in the log.
    router.pauseWhenUnfocused(false);
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), size);
    EXPECT_TRUE(lines.seen.empty());
}

TEST_F(Events, MinimisingHidingOrThePhonesBackgroundStopTheSessionAndTheReturnResumesIt) {
    struct Case {
        const char* what;
        SDL_Event away, back;
    };
    for (const Case& c : {Case{"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
                          Case{"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)},
                          Case{"will", plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_WILLENTERFOREGROUND)},
                          Case{"did", plain(SDL_APP_DIDENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)}}) {
        host::Session s(game, {});
        // Session and router are new for each pair of events, but the game and its pointer queue
        // are the fixture's and shared. A press that slipped through in one case would show up in
        // the next call of taken().
        host::sdl::EventRouter r(s, ads);
        r.handle(c.away, size);
        EXPECT_TRUE(s.inBackground()) << c.what;
        EXPECT_FALSE(s.running()) << c.what;
        // The mouse reaches nothing while away.
        r.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), size);
        EXPECT_TRUE(taken().empty()) << c.what;
        r.handle(c.back, size);
        // Nothing was in play: no cover.
        EXPECT_TRUE(s.running()) << c.what;
    }
}

// ---------------------------------------------------------------- the house advert

struct HouseAdsPanel : testing::Test {
    HouseAds ads;
    std::vector<ShowResult> results;

    // The callback appends to the fixture's list through the captured this. It is meant for
    // adverts of the same fixture, which live exactly as long as the list does.
    host::ShowOptions recording() {
        return {[this](ShowResult r) { results.push_back(r); }};
    }
    // Plays the part of the game loop. A closed or refused advert only queues its callback;
    // takeFinished() hands the queue over, and the result is not seen until the callback is called
    // here.
    void runFinished() {
        for (auto& f : ads.takeFinished()) f();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) ads.tick();
    }
    void click(Vec2 view) {
        ads.press(view);
        ads.release(view);
    }
    // The ASSERT returns from this helper alone and not from the test that called it. If the
    // advert does not open, the test goes on and fails at its own checks as well.
    void openOne() {
        ads.initialize("1234567", false);
        ads.show(ads.placementContent("rewardedVideo"), recording());
        ASSERT_TRUE(ads.showing());
    }
};

// A repeated initialise replaces the game id and leaves the placement ready, so callers need not
// remember whether they have done it before.
TEST_F(HouseAdsPanel, IsReadyOnceInitialisedAndAcceptsARepeatedInitialise) {
    EXPECT_TRUE(ads.isSupported());
    EXPECT_FALSE(ads.isReady("rewardedVideo"));
    EXPECT_FALSE(ads.placementContent("rewardedVideo").showable);
    ads.initialize("1234567", true);
    ads.initialize("7654321", false);
    EXPECT_EQ(ads.gameId(), "7654321");
    EXPECT_TRUE(ads.isReady("rewardedVideo"));
    const host::PlacementContent c = ads.placementContent("rewardedVideo");
    EXPECT_EQ(c.placement, "rewardedVideo");
    EXPECT_TRUE(c.showable);
}

// Content that is not showable is dropped without a trace: no count and no callback. This differs
// from a second show while one is open, which does call back, with Failed; a caller must not wait
// for a result here.
TEST_F(HouseAdsPanel, ContentThatIsNotShowableOpensNothing) {
    ads.show({"rewardedVideo", false}, recording());
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.shown("rewardedVideo"), 0);
    runFinished();
    EXPECT_TRUE(results.empty());
}

TEST_F(HouseAdsPanel, CountsDownFiveSecondsThenOffersClose) {
    openOne();
    EXPECT_EQ(ads.shown("rewardedVideo"), 1);
    EXPECT_EQ(ads.placement(), "rewardedVideo");
    struct Step {
        // Frames are counted from the opening, 60 to the second, and the seconds left are rounded
        // up: after 59 frames 241 of the 300 remain, which still shows 5, and after 60 the 240
        // left show 4. From frame 300 on it stays at 0. The steps have to rise, since ticks can
        // only go forward.
        int frames;  // elapsed
        int secondsLeft;
        std::optional<std::string> button;
    };
    const std::vector<Step> steps = {
        {0, 5, std::nullopt}, {59, 5, std::nullopt}, {60, 4, "Skip"},   {119, 4, "Skip"},
        {120, 3, "Skip"},     {299, 1, "Skip"},      {300, 0, "Close"}, {1000, 0, "Close"},
    };
    for (const Step& s : steps) {
        ticks(s.frames - ads.elapsedFrames());
        EXPECT_EQ(ads.secondsLeft(), s.secondsLeft) << "after " << s.frames << " frames";
        const auto b = ads.button();
        // The label is compared as an optional, so that "no button yet" can be a value of the
        // table like "Skip" and "Close".
        EXPECT_EQ(b ? std::optional<std::string>(b->label) : std::nullopt, s.button) << "after " << s.frames;
    }
    EXPECT_TRUE(ads.showing());
}

TEST_F(HouseAdsPanel, SkipAndCloseFinishWithTheirResultsOnTheNextRun) {
    struct Case {
        int frames;
        ShowResult result;
    };
    for (const Case c :
         {Case{60, ShowResult::Skipped}, Case{200, ShowResult::Skipped}, Case{300, ShowResult::Finished}}) {
        // The same adverts object serves all three cases, so the list is emptied while the count
        // of shown adverts goes on to 3. The cases at 60 and 300 frames sit on the exact frames
        // where Skip appears and where Close takes its place.
        results.clear();
        openOne();
        ticks(c.frames);
        click(ads.button()->centre);
        EXPECT_FALSE(ads.showing());
        // The result waits for the game thread.
        EXPECT_TRUE(results.empty());
        runFinished();
        EXPECT_EQ(results, std::vector<ShowResult>{c.result}) << "clicked after " << c.frames << " frames";
    }
    EXPECT_EQ(ads.shown("rewardedVideo"), 3);
}

TEST_F(HouseAdsPanel, OnlyAReleaseOverThePressedButtonCounts) {
    openOne();
    ticks(30);
    // The place is written out because the button cannot be asked for its centre before it exists,
    // and the first click has to fall there while the place is still empty.
    const Vec2 skipAt{6.2f, -3.7f};
    click(skipAt);  // no button yet
    ticks(30);
    ASSERT_TRUE(ads.button());
    EXPECT_TRUE(ads.showing());

    ads.press(skipAt);
    ads.release({0, 0});  // dragged off
    ads.press({0, 0});
    ads.release(skipAt);  // pressed elsewhere
    ads.release(skipAt);  // no press at all
    EXPECT_TRUE(ads.showing());

    // A press on Skip that is released once Close has replaced it does nothing either.
    ticks(299 - ads.elapsedFrames());
    // At frame 299 the button reads Skip, and the tick brings frame 300, when Close stands in the
    // same place. Were the release to count, a press meant to skip would be reported as Finished.
    ads.press(skipAt);
    ads.tick();
    ads.release(skipAt);
    EXPECT_TRUE(ads.showing());
    runFinished();
    EXPECT_TRUE(results.empty());
}

TEST_F(HouseAdsPanel, ASecondShowWhileOneIsOpenFails) {
    openOne();
    ads.show(ads.placementContent("rewardedVideo"), recording());
    // The refused advert is not counted as shown. Its own callback gets Failed, while the first
    // advert stays open and its callback has not been called yet.
    EXPECT_EQ(ads.shown("rewardedVideo"), 1);
    runFinished();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(ads.showing());
}

// ---------------------------------------------------------------- the painter

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

// A game with one scene built by the test, drawn by a painter on a software
// renderer into a surface of the given size.
struct Canvas {
    Canvas(int w, int h, std::function<void(Game&)> build, std::optional<std::string> font = std::nullopt)
        : game({prefs, ads, web}, {probe::scene("S", std::move(build))}) {
        // TTF_Init returns 0 on success. The outcome is kept so that the destructor calls TTF_Quit
        // only to match an init that worked.
        ttf = TTF_Init() == 0;
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        // The software renderer draws straight into the surface without owning it, so the surface
        // must outlive it. The members are declared in that order for this reason.
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        // A font passed in wins, even an empty path, which is how a test asks for a painter
        // without one. Otherwise the installed font is looked for, but only if SDL_ttf is running.
        painter.emplace(renderer.get(), font ? *font : ttf ? host::sdl::findFont() : std::string{});
        // The viewport has to match the surface's size: at(), atWorld() and atView() find their
        // pixels through the game's conversions, which rely on it.
        game.input().viewport = host::sdl::letterbox(w, h);
        game.loadScene("S");
        game.frame();
    }
    ~Canvas() {
        // The body of a destructor runs before the members are destroyed, so without these resets
        // TTF_Quit would come while the painter still held its font. The painter goes before the
        // renderer because its textures belong to that renderer.
        painter.reset();
        renderer.reset();
        if (ttf) TTF_Quit();
    }
    void draw() {
        painter->drawScene(game);
        painter->endFrame();
    }
    SDL_Color at(Vec2 px) {
        // Reads a single pixel, so the pitch is the 4 bytes of one RGBA32 pixel, whose byte order
        // is that of SDL_Color's fields. Fractions of the position are cut off. Reads follow
        // draw(), as the surface holds the last picture drawn.
        SDL_Color c{};
        const SDL_Rect r{static_cast<int>(px.x), static_cast<int>(px.y), 1, 1};
        SDL_RenderReadPixels(renderer.get(), &r, SDL_PIXELFORMAT_RGBA32, &c, 4);
        return c;
    }
    SDL_Color atWorld(Vec3 w) { return at(game.worldToScreen(w)); }
    SDL_Color atView(Vec2 v) { return at(game.viewToScreen(v)); }
    // Reads through the lookup without a check, so the name has to be one the test's scene has
    // created.
    host::Object& named(const std::string& name) { return *game.findByName(name); }

    host::MemoryPrefs prefs;
    HouseAds ads;
    host::RecordingWeb web;
    Game game;
    bool ttf = false;
    host::sdl::SurfaceHandle surface;
    host::sdl::RendererHandle renderer;
    std::optional<host::sdl::Painter> painter;
};

bool same(SDL_Color c, Color e) {
    // Turns a channel from 0..1 into 0..255 with rounding, as 0.5 gives 128. The comparison allows
    // a difference of 1 for rounding in the blending, and leaves alpha out.
    auto ch = [](float f) { return static_cast<int>(f * 255 + 0.5f); };
    return std::abs(c.r - ch(e.r)) <= 1 && std::abs(c.g - ch(e.g)) <= 1 && std::abs(c.b - ch(e.b)) <= 1;
}
bool same(SDL_Color c, SDL_Color e) { return c.r == e.r && c.g == e.g && c.b == e.b; }
// A colour of the ground's gradient, at whatever height.
bool ground(SDL_Color c) {
    // Tries 257 heights from 0 to 1 in steps of 1/256 and takes a match within 1 on each channel.
    // It says that nothing was drawn over the background, not that the gradient has the right
    // colour for that height.
    for (int i = 0; i <= 256; ++i) {
        const SDL_Color g = host::sdl::Painter::groundAt(static_cast<float>(i) / 256);
        if (std::abs(c.r - g.r) <= 1 && std::abs(c.g - g.g) <= 1 && std::abs(c.b - g.b) <= 1) return true;
    }
    return false;
}

std::string show(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

ObjectDef shape(const std::string& name, Vec3 at, Vec2 size, Color color, ShapeKind kind = ShapeKind::Rect,
                Space space = Space::World) {
    ObjectDef d;
    d.name = name;
    d.position = at;
    d.space = space;
    d.shape = host::ShapeDef{kind, size, color};
    return d;
}

ObjectDef looking(ObjectDef d, host::Look look) {
    // Reaches into the optional shape, so it must be given a definition that already has one, such
    // as the result of shape().
    d.shape->look = look;
    return d;
}

ObjectDef camera() {
    ObjectDef d;
    d.name = "camera";
    d.camera = host::CameraDef{};
    // The camera stands at z = -10 and looks towards rising z, so in these tests a larger z is
    // farther away.
    d.position = {0, 0, -10};
    return d;
}

TEST(DrawOrder, WorldFarToNearInSceneOrderForTiesThenScreenInSceneOrder) {
    Canvas c(320, 180, [](Game& g) {
        g.create(shape("ui1", {}, {1, 1}, kRed, ShapeKind::Rect, Space::Screen));
        g.create(shape("near", {0, 0, -1}, {1, 1}, kRed));
        g.create(shape("tieA", {0, 0, 2}, {1, 1}, kRed));
        g.create(shape("far", {0, 0, 5}, {1, 1}, kRed));
        g.create(shape("tieB", {0, 0, 2}, {1, 1}, kRed));
        g.create(shape("ui2", {}, {1, 1}, kRed, ShapeKind::Rect, Space::Screen));
        ObjectDef hidden = shape("hidden", {}, {1, 1}, kRed);
        hidden.shown = false;
        g.create(hidden);
        ObjectDef bare;  // nothing to draw
        bare.name = "bare";
        g.create(bare);
        g.create(camera());
    });
    // Five is farthest, then the two at 2 in the order they were created; "near" would follow but
    // is already marked. The hidden one, the bare one and the camera have nothing to show, and the
    // screen objects come last, although "ui1" was created first of all.
    c.named("near").destroy();  // marked: gone from the picture before the frame ends
    std::vector<std::string> names;
    for (host::Object* o : host::sdl::drawOrder(c.game)) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"far", "tieA", "tieB", "ui1", "ui2"}));
}

TEST(Painter, DrawsShapesThroughTheCameraNearOverFarAndUiOverAll) {
    Canvas c(640, 360, [](Game& g) {
        // The UI comes first in the scene yet is drawn over the world.
        g.create(looking(shape("ui", {3, 3, 0}, {1, 1}, kGreen, ShapeKind::Rect, Space::Screen), host::Look::Panel));
        g.create(shape("near", {1, 1, 0}, {2, 2}, kRed));
        g.create(shape("far", {0, 0, 4}, {4, 4}, kBlue));
        g.create(shape("big", {3, 3, 8}, {3, 3}, kBlue));
        g.create(camera());
    });
    c.draw();
    EXPECT_TRUE(same(c.atWorld({-1.5f, -1.5f, 0}), kBlue));  // far only
    EXPECT_TRUE(same(c.atWorld({0.5f, 0.5f, 0}), kRed));     // near over far
    EXPECT_TRUE(same(c.atWorld({3, 3, 0}), kGreen));         // UI over the world
    EXPECT_TRUE(ground(c.atWorld({-3, 3, 0}))) << show(c.atWorld({-3, 3, 0}));

    // The camera moves: the world moves, the UI stays.
    c.named("camera").setPosition({1, 1, -10});
    c.draw();
    // With the camera at (1, 1) this view point shows the world's (0.5, 0.5), where the near red
    // square lies. Before the move it showed (-0.5, -0.5), which is blue, so a picture that had
    // not followed the camera would fail.
    EXPECT_TRUE(same(c.atView({-0.5f, -0.5f}), kRed));
    EXPECT_TRUE(same(c.atView({3, 3}), kGreen));
}

TEST(Painter, SizesShapesByTheirWorldScaleAndTurnsRects) {
    Canvas c(640, 360, [](Game& g) {
        ObjectDef parent = shape("parent", {-4, 0, 0}, {1, 1}, kBlue);
        parent.scale = {2, 2, 1};
        host::Object& p = g.create(parent);
        ObjectDef child = shape("child", {1, 0, 0}, {1, 1}, kRed);  // 2 units right of the parent, 2 units wide
        child.parent = p.ref();
        g.create(child);
        ObjectDef turned = shape("turned", {4, 0, 0}, {2, 0.4f}, kGreen);
        turned.rotation = 90;
        g.create(turned);
        g.create(camera());
    });
    c.draw();
    // The parent's scale of 2 acts on the child's offset and on its size: centre -4 + 2 × 1 = -2,
    // width 2, so it spans -3 to -1. The points at -1.2 and -0.8 lie on either side of its right
    // edge.
    EXPECT_TRUE(same(c.atWorld({-1.2f, 0, 0}), kRed));  // the child reaches 1 unit past its own centre
    EXPECT_TRUE(ground(c.atWorld({-0.8f, 0, 0})));
    EXPECT_TRUE(same(c.atWorld({4, 0.8f, 0}), kGreen));  // upright after a quarter turn
    // Turned by 90 degrees, the 2 × 0.4 bar is 0.4 wide and 2 high. It reaches 1 unit up from its
    // centre but just 0.2 sideways, so 0.8 above it is green and 0.8 beside it is background. The
    // angle is in degrees.
    EXPECT_TRUE(ground(c.atWorld({4.8f, 0, 0})));
}

TEST(Painter, DrawsCirclesTrianglesAndFrames) {
    Canvas c(640, 360, [](Game& g) {
        g.create(shape("circle", {-5, 0, 0}, {2, 2}, kRed, ShapeKind::Circle));
        g.create(shape("triangle", {0, 0, 0}, {2, 2}, kGreen, ShapeKind::Triangle));
        g.create(shape("frame", {5, 0, 0}, {2, 2}, kBlue, ShapeKind::Frame));
        g.create(camera());
    });
    c.draw();
    EXPECT_TRUE(same(c.atWorld({-5, 0, 0}), kRed));
    // The point is 0.8 left of the centre and 0.8 above it, which is 1.13 units away: inside the 2
    // × 2 box but beyond the radius of 1.
    EXPECT_TRUE(ground(c.atWorld({-5.8f, 0.8f, 0})));  // the box's corner is outside the circle
    EXPECT_TRUE(same(c.atWorld({0, -0.5f, 0}), kGreen));
    EXPECT_TRUE(ground(c.atWorld({-0.8f, 0.8f, 0})));  // beside the apex
    EXPECT_TRUE(same(c.atWorld({5.95f, 0, 0}), kBlue));  // the border
    EXPECT_TRUE(ground(c.atWorld({5, 0, 0})));         // hollow
}

TEST(Painter, DrawsEachShapeInTheLookItWasGivenWhateverItIsCalled) {
    Canvas c(640, 360, [](Game& g) {
        // Named and tagged as the game's cube, but plain: a flat square.
        ObjectDef plain = shape("player", {-4, 0, 0}, {2, 2}, kRed);
        plain.tag = "Player";
        g.create(plain);
        // Called nothing in particular, but a cube: round corners and a glow.
        g.create(looking(shape("thing", {4, 0, 0}, {2, 2}, kRed), host::Look::Cube));
        g.create(camera());
    });
    c.draw();
    // This point is 0.05 in from both edges of the square's corner, so a rounded corner would
    // leave it bare. The next one lies 0.3 beyond the right edge, where a glow would show. The
    // cube is probed at the matching points, with the opposite outcome.
    EXPECT_TRUE(same(c.atWorld({-4.95f, 0.95f, 0}), kRed)) << show(c.atWorld({-4.95f, 0.95f, 0}));
    EXPECT_TRUE(ground(c.atWorld({-2.7f, 0, 0}))) << show(c.atWorld({-2.7f, 0, 0}));
    EXPECT_FALSE(same(c.atWorld({4.95f, 0.95f, 0}), kRed)) << show(c.atWorld({4.95f, 0.95f, 0}));
    EXPECT_FALSE(ground(c.atWorld({5.3f, 0, 0}))) << show(c.atWorld({5.3f, 0, 0}));
}

TEST(Painter, BlendsByAlphaAndSkipsHiddenObjects) {
    Canvas c(640, 360, [](Game& g) {
        g.create(shape("under", {0, 0, 1}, {2, 2}, {1, 1, 1, 1}));
        g.create(shape("glass", {0, 0, 0}, {2, 2}, {0, 0, 0, 0.5f}));
        ObjectDef hidden = shape("hidden", {4, 0, 0}, {2, 2}, kRed);
        hidden.shown = false;
        g.create(hidden);
        ObjectDef hiddenParent;
        hiddenParent.name = "parent";
        hiddenParent.shown = false;
        host::Object& parent = g.create(hiddenParent);
        ObjectDef child = shape("child", {-4, 0, 0}, {2, 2}, kRed);
        child.parent = parent.ref();
        g.create(child);
        g.create(camera());
    });
    c.draw();
    const SDL_Color mid = c.atWorld({0, 0, 0});
    // Black at half alpha over white leaves half of 255, about 128; the margin of 2 covers the
    // rounding of the blend.
    EXPECT_NEAR(mid.r, 128, 2) << show(mid);
    EXPECT_TRUE(ground(c.atWorld({4, 0, 0})));
    // The child itself is shown, but its parent is not, and that hides it too.
    EXPECT_TRUE(ground(c.atWorld({-4, 0, 0})));
}

TEST(Painter, LetterboxesTheViewAndClipsTheWorldToIt) {
    Canvas c(400, 400, [](Game& g) {
        g.create(shape("wide", {0, 0, 0}, {40, 40}, kRed));  // far larger than the view
        g.create(camera());
    });
    c.draw();
    // 400 wide gives a view 225 high, and half of the 175 left over is cut to 87. The view thus
    // covers rows 87 to 311, and the rows probed below, 86 and 312, are the nearest ones of the
    // two bars.
    const host::Viewport v = c.game.input().viewport;
    ASSERT_FLOAT_EQ(v.y, 87);
    EXPECT_TRUE(same(c.at({200, 200}), kRed));
    EXPECT_TRUE(same(c.at({200, 86}), host::sdl::Painter::kBars)) << show(c.at({200, 86}));
    EXPECT_TRUE(same(c.at({200, v.y + v.h}), host::sdl::Painter::kBars));
}

TEST(Painter, FillsABarFromTheLeft) {
    Canvas c(640, 360, [](Game& g) {
        ObjectDef bar;
        bar.name = "bar";
        bar.space = Space::Screen;
        bar.fill = host::FillDef{{8, 1}, kGreen, 0.25f};
        g.create(bar);
    });
    c.draw();
    // The bar is 8 wide and centred on 0, so it starts at -4, and a quarter of it is 2 units:
    // green from -4 to -2. The four points lie 0.1 to either side of those two ends. The scene has
    // no camera, which objects in screen space do not need.
    EXPECT_TRUE(same(c.atView({-3.9f, 0}), kGreen));
    EXPECT_TRUE(same(c.atView({-2.1f, 0}), kGreen));
    EXPECT_TRUE(ground(c.atView({-1.9f, 0})));
    EXPECT_TRUE(ground(c.atView({-4.1f, 0})));
    c.named("bar").fill()->setFill(0);
    c.draw();
    EXPECT_TRUE(ground(c.atView({-3.9f, 0})));
}

TEST(Painter, DrawsParticlesOfShownEffects) {
    Canvas c(640, 360, [](Game& g) {
        ObjectDef fx;
        fx.name = "fx";
        fx.position = {-3, 0, 0};
        fx.particles = host::ParticleDef{kRed, 3, 0.8f, 0.3f};
        g.create(fx);
        ObjectDef off = fx;
        off.name = "off";
        off.position = {3, 0, 0};
        g.create(off);
        g.create(camera());
    });
    // Freshly emitted particles all stand on their effect.
    c.game.emit(c.named("fx"), 5);
    // Both effects emit while they are shown, and the second is hidden afterwards. Its particles
    // exist, then, and are left out of the picture because of their owner.
    c.game.emit(c.named("off"), 5);
    c.named("off").setShown(false);
    c.draw();
    EXPECT_TRUE(same(c.atWorld({-3, 0, 0}), kRed)) << show(c.atWorld({-3, 0, 0}));
    EXPECT_TRUE(ground(c.atWorld({3, 0, 0})));
}

struct PainterText : testing::Test {
    void SetUp() override {
        // Skipping in SetUp keeps the test's body from running, so the tests below can count on a
        // font being found.
        if (host::sdl::findFont().empty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    }
};

ObjectDef label(const std::string& name, Vec2 at, std::string text, host::Align align, Color color = {1, 1, 1, 1}) {
    ObjectDef d;
    d.name = name;
    d.space = Space::Screen;
    d.position = {at.x, at.y, 0};
    d.text = host::TextDef{std::move(text), 1.0f, color, align};
    return d;
}

// Whether any pixel of a row of the view, between x0 and x1, is not the background.
bool inked(Canvas& c, float y, float x0, float x1) {
    // At 640 pixels for 17.78 units, a unit is 36 pixels and a step of 0.05 is 1.8 of them. The
    // scan can step over a line one pixel wide, so the tests use broad capitals.
    for (float x = x0; x <= x1; x += 0.05f)
        if (!ground(c.atView({x, y}))) return true;
    return false;
}

TEST_F(PainterText, AlignsTextOnItsPosition) {
    Canvas c(640, 360, [](Game& g) {
        g.create(label("left", {0, 3}, "HHHH", host::Align::Left));
        g.create(label("centre", {0, 0}, "HHHH", host::Align::Center));
        g.create(label("right", {0, -3}, "HHHH", host::Align::Right, kRed));
    });
    // Without a font nothing would be written, and the checks for empty places below would pass
    // for the wrong reason.
    ASSERT_TRUE(c.painter->hasFont());
    c.draw();
    EXPECT_TRUE(inked(c, 3, 0.2f, 1.5f));
    EXPECT_FALSE(inked(c, 3, -2.0f, -0.2f));
    EXPECT_TRUE(inked(c, 0, -1.0f, -0.2f));
    EXPECT_TRUE(inked(c, 0, 0.2f, 1.0f));
    EXPECT_TRUE(inked(c, -3, -1.5f, -0.2f));
    EXPECT_FALSE(inked(c, -3, 0.2f, 2.0f));
    // The glyphs take their element's colour.
    bool red = false;
    for (float x = -2; x < 0; x += 0.02f) red = red || same(c.atView({x, -3}), kRed);
    EXPECT_TRUE(red);
}

TEST_F(PainterText, KeepsOneTextureAStringAndFreesTheUnused) {
    Canvas c(640, 360, [](Game& g) {
        g.create(label("score", {0, 2}, "0", host::Align::Center));
        g.create(label("title", {0, 0}, "Title", host::Align::Center));
    });
    host::TextElement& score = *c.named("score").text();
    host::TextElement& title = *c.named("title").text();
    for (int i = 1; i <= 50; ++i) {
        // The first text drawn is "1": the label's initial "0" is replaced before the first draw
        // and costs no texture. Each new number needs its own, and the one before it is freed,
        // which keeps the cache at two.
        score.setText(std::to_string(i));
        title.setColor({1, 1, 1, static_cast<float>(i) / 50});  // a fade costs no new texture
        c.draw();
        EXPECT_EQ(c.painter->cachedTexts(), 2u) << "frame " << i;
    }
    EXPECT_EQ(c.painter->rasterised(), 51u);  // 50 scores and one title
    c.named("title").setShown(false);
    c.draw();
    EXPECT_EQ(c.painter->cachedTexts(), 1u);

    // Textures lost with the renderer's device are made again when next drawn.
    c.painter->forgetTexts();
    EXPECT_EQ(c.painter->cachedTexts(), 0u);
    c.draw();
    EXPECT_EQ(c.painter->cachedTexts(), 1u);
    // The 51 from before and the score "50" made once more. The title is still hidden, so it is
    // not made again.
    EXPECT_EQ(c.painter->rasterised(), 52u);
    EXPECT_TRUE(inked(c, 2, -0.3f, 0.3f));
}

TEST_F(PainterText, BreaksALongTextIntoLinesWithinTheViewAndLeavesShortOnesWhole) {
    std::string longLine;
    for (int i = 0; i < 30; ++i) longLine += "HH ";
    Canvas c(640, 360, [&](Game& g) {
        host::ObjectDef wide = label("wide", {0, 2}, longLine, host::Align::Center);
        host::ObjectDef narrow = label("narrow", {0, -2}, "HH HH", host::Align::Center);
        // Half the usual text size for both labels, so that the difference between them is their
        // length alone.
        wide.text->size = narrow.text->size = 0.5f;
        g.create(wide);
        g.create(narrow);
    });
    c.draw();
    // Two lines, above and below the anchor, where one line would have its capitals only across it.
    EXPECT_TRUE(inked(c, 2.3f, -8, 8));
    EXPECT_TRUE(inked(c, 1.7f, -8, 8));
    // The short text sits on its anchor at -2 as one line. Had it been split like the long one,
    // there would be ink 0.3 above and below, where the long text has its two lines.
    EXPECT_FALSE(inked(c, -1.7f, -8, 8));
    EXPECT_FALSE(inked(c, -2.3f, -8, 8));
    EXPECT_TRUE(inked(c, -2, -0.5f, 0.5f));
    // The lines keep a margin from the view's edges.
    EXPECT_FALSE(inked(c, 2.3f, -8.85f, -8.1f));
    EXPECT_FALSE(inked(c, 2.3f, 8.1f, 8.85f));
}

TEST(Painter, WithoutItsFontDrawsEverythingButTheTexts) {
    struct Case {
        std::string font;
        std::string mentions;
    };
    for (const Case& f : {Case{"", "DejaVuSans.ttf was not found"},
                          Case{"/nonexistent/DejaVuSans.ttf", "/nonexistent/DejaVuSans.ttf cannot be read"}}) {
        Canvas c(
            640, 360,
            [](Game& g) {
                g.create(looking(shape("box", {0, 2, 0}, {1, 1}, kRed, ShapeKind::Rect, Space::Screen), host::Look::Panel));
                g.create(label("title", {0, 0}, "HHHH", host::Align::Center));
            },
            f.font);
        EXPECT_FALSE(c.painter->hasFont());
        EXPECT_NE(c.painter->fontError().find(f.mentions), std::string::npos) << c.painter->fontError();
        c.draw();
        EXPECT_TRUE(same(c.atView({0, 2}), kRed));
        // The text is left out without harm to the rest: the box is drawn as usual, and no texture
        // is kept for a string that cannot be written.
        EXPECT_FALSE(inked(c, 0, -1.5f, 1.5f));
        EXPECT_EQ(c.painter->cachedTexts(), 0u);
    }
}

// ---------------------------------------------------------------- the real window

// The real window runs on SDL's software renderer: the GL drivers of a virtual
// display keep memory past SDL_Quit that the leak checker would blame on us.
// SDL's session bus connection does the same whatever the renderer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

struct RealWindow : testing::Test {
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY to open a window on";
        // The process id in the name keeps test programs that run at the same time from
        // overwriting each other's picture.
        shot = std::filesystem::temp_directory_path() / ("bombcube-window-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override {
        std::error_code ec;
        // The path is still empty when SetUp skipped, as TearDown runs even then. The error code
        // keeps remove() from throwing when the file was not written.
        if (!shot.empty()) std::filesystem::remove(shot, ec);
    }
    // The saved screenshot in RGBA pixels; empty when it cannot be read.
    host::sdl::SurfaceHandle saved() const {
        host::sdl::SurfaceHandle png(IMG_Load(shot.c_str()));
        if (!png) return nullptr;
        // Converting to RGBA32 fixes four bytes a pixel in the order red, green, blue, alpha,
        // which pixelOf() takes for granted whatever the format of the loaded PNG.
        return host::sdl::SurfaceHandle(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    std::filesystem::path shot;
};

SDL_Color pixelOf(const SDL_Surface& s, int x, int y) {
    // Rows are found by the pitch, in bytes, since a row may be padded beyond its pixels. Nothing
    // checks x and y against the size, so callers must keep inside the picture.
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A scene with a button (a UI rect carrying a probe) at view (-4, -3), 2 × 1.
struct ButtonGame {
    // The scene's builder keeps this in order to reach the log, so a ButtonGame must stay where it
    // was built: a copied or moved one would still write to the old object's log.
    explicit ButtonGame(std::function<void(Probe&)> onPress = {})
        : game({prefs, ads, web}, {probe::scene("S", [this, onPress](Game& g) {
                   ObjectDef d = looking(shape("button", {-4, -3, 0}, {2, 1}, kGreen, ShapeKind::Rect, Space::Screen),
                                         host::Look::Button);
                   d.pointerArea = Vec2{2, 1};
                   Probe& p = probeOn(g, log, "button", d);
                   p.whenRelease = [](Probe& self) {
                       // frameCount() counts the frames already completed, so the one being run is
                       // one more. That makes the note agree with the frame numbers used in the
                       // scripted clicks.
                       self.note("released in frame " + std::to_string(self.game().frameCount() + 1));
                   };
                   p.whenPress = [onPress](Probe& self) {
                       self.note("pressed in frame " + std::to_string(self.game().frameCount() + 1));
                       if (onPress) onPress(self);
                   };
               })}) {
        game.log().echo(false);
        game.loadScene("S");
    }
    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    // Declared before the game so that it exists before the scene is built and outlives the
    // objects that write to it.
    Log log;
    host::MemoryPrefs prefs;
    HouseAds ads;
    host::RecordingWeb web;
    Game game;
};

TEST_F(RealWindow, ScriptedClickReachesTheButtonAndTheLastFrameIsSaved) {
    ButtonGame b;
    WindowOptions o;
    o.frames = 12;
    o.software = true;
    o.screenshot = shot.string();
    o.clicks = {{5, {-4, -3}}, {8, {4, 3}}};  // the second misses every object
    ASSERT_EQ(host::sdl::runWindow(b.game, b.ads, o), 0);
    EXPECT_EQ(b.game.frameCount(), 12u);
    EXPECT_TRUE(b.logged("button:pressed in frame 5"));
    // A scripted click is a press in its own frame and a release in the next one, so it takes two
    // frames to complete.
    EXPECT_TRUE(b.logged("button:released in frame 6"));
    // Counts the probe's own entry for a press, a different string from the note above it. One in
    // total shows that the click at (4, 3) did not reach the button.
    EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "button:press"), 1);

    const host::sdl::SurfaceHandle png = saved();
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    // The button sits at view (-4, -3): 1280 × (4.89 / 17.78), 720 × (8 / 10).
    EXPECT_TRUE(same(pixelOf(*png, 352, 576), kGreen)) << show(pixelOf(*png, 352, 576));
    EXPECT_TRUE(ground(pixelOf(*png, 640, 100))) << show(pixelOf(*png, 640, 100));
}

TEST_F(RealWindow, ClicksHitAndTheViewIsLetterboxedInWindowsOfOtherShapes) {
    struct Case {
        int w, h;
        int buttonX, buttonY;  // the button's centre in window pixels
        int barX, barY;        // a pixel outside the view
    };
    // The button at view (-4, -3) in a 1000 × 563 view 168 pixels down, and in an 889 × 500 view 355 across.
    for (const Case c : {Case{1000, 900, 275, 619, 500, 100}, Case{1600, 500, 599, 400, 100, 250}}) {
        ButtonGame b;
        WindowOptions o;
        o.width = c.w;
        o.height = c.h;
        o.frames = 6;
        o.software = true;
        o.screenshot = shot.string();
        // The click is given in view units, so the same place must hit the button whatever the
        // window's shape; the window has to work out the bars itself.
        o.clicks = {{3, {-4, -3}}};
        ASSERT_EQ(host::sdl::runWindow(b.game, b.ads, o), 0);
        EXPECT_TRUE(b.logged("button:pressed in frame 3")) << c.w << "x" << c.h;
        EXPECT_TRUE(b.logged("button:released in frame 4")) << c.w << "x" << c.h;

        const host::sdl::SurfaceHandle png = saved();
        ASSERT_TRUE(png) << IMG_GetError();
        ASSERT_EQ(png->w, c.w);
        // Both sizes are asserted before pixels are read, since pixelOf() would otherwise run off
        // a picture smaller than expected.
        ASSERT_EQ(png->h, c.h);
        const SDL_Color button = pixelOf(*png, c.buttonX, c.buttonY);
        EXPECT_TRUE(same(button, kGreen)) << c.w << "x" << c.h << " " << show(button);
        EXPECT_TRUE(same(pixelOf(*png, c.barX, c.barY), host::sdl::Painter::kBars)) << c.w << "x" << c.h;
    }
}

TEST_F(RealWindow, AnAdvertHoldsTheGameUntilSkippedAndItsResultArrivesBeforeTheNextFrame) {
    std::vector<std::string> events;
    std::unique_ptr<ButtonGame> b;
    // Runs inside the button's press handler, in the middle of a game frame. The adverts it
    // reaches through the game are the ones runWindow() is given, which is how the window learns
    // that an advert is open.
    b = std::make_unique<ButtonGame>([&](Probe& self) {
        host::Ads& ads = self.game().ads();
        ads.initialize("1234567", true);
        // The callback holds references to the list and to the probe and runs long after this
        // handler has returned. Both are still there: the list outlives the game, and the scene
        // with its button stays loaded.
        ads.show(ads.placementContent("rewardedVideo"), {[&events, &self](ShowResult r) {
                     events.push_back("result " + std::to_string(static_cast<int>(r)) + " before frame " +
                                      std::to_string(self.game().frameCount() + 1));
                 }});
    });
    WindowOptions o;
    o.frames = 100;
    o.software = true;
    // The press in frame 3 opens the advert (frames 4 on); Skip is offered from
    // its 61st frame, window frame 64; the release of frame 80 closes it.
    o.clicks = {{3, {-4, -3}}, {79, {6.2f, -3.7f}}};
    // A recording hears of the result with the frames played before the one that showed it.
    std::vector<std::string> recorded;
    o.advertFinished = [&](std::uint64_t played, ShowResult r) {
        recorded.push_back(std::to_string(played) + ": " + std::to_string(static_cast<int>(r)));
    };
    ASSERT_EQ(host::sdl::runWindow(b->game, b->ads, o), 0);
    // Result 1 is Skipped, as the click comes after Skip appears and well before the 300 frames of
    // Close. The game has run 3 frames by then, and the callback comes ahead of its fourth.
    EXPECT_EQ(events, std::vector<std::string>{"result 1 before frame 4"});
    // The advert was opened during frame 3, so two frames had been played before it. The callback
    // above says 4 for the same result because it counts up to the frame about to run.
    EXPECT_EQ(recorded, std::vector<std::string>{"2: 1"});
    EXPECT_EQ(b->ads.shown("rewardedVideo"), 1);
    EXPECT_FALSE(b->ads.showing());
    // Frames 4 to 79 were the advert's (76 of them); the game ran the other 24.
    EXPECT_EQ(b->game.frameCount(), 24u);
    // The release of the press that opened the advert still reached the button.
    EXPECT_TRUE(b->logged("button:released in frame 4"));
}

}  // namespace
