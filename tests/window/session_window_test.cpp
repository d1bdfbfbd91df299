// A real window in play under Xvfb, on a clock that only moves when the window
// sleeps: going to the background and back, and a recorded session replayed
// headless to the very state the window ended in.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/game.h"
#include "host/headless/driver.h"
#include "host/prefs.h"
#include "host/recording.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/window.h"
#include "host/web.h"
#include "level/PauseButton.h"
#include "profile/Fields.h"
#include "scenes/Game.h"
#include "scenes/Recordings.h"

namespace {

// Time stands still but for the window's own sleeps, which pass at once.
struct TestClock final : host::sdl::FrameClock {
    std::int64_t t = 1'000'000'000;
    std::int64_t nowNs() override { return t; }
    void sleepUntilNs(std::int64_t until) override { t = std::max(t, until); }
};

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event keyDown(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

struct SessionWindow : testing::Test {
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY to open a window on";
        fields.restore();
        // Level 1 straight away, no tutorial.
        prefs.set("HighScore", 0);
        prefs.set("Attemps", 3);
        prefs.set("Level", 1);
        prefs.commit();
        options.software = true;
        options.renderer = host::sdl::RendererChoice::Software;
        options.sound = false;
        options.clock = &clock;
        options.controls = game::makeGame().controls;
        options.pauseWhenUnfocused = false;
    }
    void TearDown() override { fields.restore(); }

    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::sdl::HouseAds ads;
    host::RecordingWeb web;
    TestClock clock;
    host::sdl::WindowOptions options;
};

TEST_F(SessionWindow, TheBackgroundPausesCommitsStopsTimeAndReturnsUnderACoverUntilATap) {
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.loadScene("1lvl");
    struct Seen {
        bool paused = false, panel = false, frozen = false, committed = false;
        std::uint64_t framesAway = 0, framesCovered = 0, framesAfterTap = 0;
        double timeAway = 0, timeCovered = 0;
    } seen;
    int away = 0, covered = 0, after = 0;
    std::uint64_t frameAtTap = 0;
    options.everySlot = [&](const host::sdl::Slot& s) {
        if (!s.background && !s.covered && away == 0 && s.windowFrames == 30) {
            // A change no frame has committed yet, then the window goes.
            prefs.set("Sound", 0);
            push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
            return;
        }
        if (s.background) {
            if (away++ == 0) {
                seen.paused = game::PauseButton::pause;
                seen.panel = game.findByName("pauseTable")->shown();
                seen.frozen = game.timeScale() == 0;
                seen.committed = !prefs.dirty();
                seen.framesAway = game.frameCount();
                seen.timeAway = game.gameTime();
            }
            clock.t += 1'000'000'000;  // six seconds away in all
            if (away == 6) push(windowEvent(SDL_WINDOWEVENT_RESTORED));
            return;
        }
        if (s.covered) {
            if (covered++ == 0) {
                seen.framesCovered = game.frameCount();
                seen.timeCovered = game.gameTime();
            }
            // The tap lands on the resume button, under the cover.
            if (covered == 3) {
                push(click(SDL_MOUSEBUTTONDOWN, 640, 360));
                push(click(SDL_MOUSEBUTTONUP, 640, 360));
            }
            return;
        }
        if (covered > 0) {
            if (after++ == 0) frameAtTap = game.frameCount();
            if (after == 20) {
                seen.framesAfterTap = game.frameCount() - frameAtTap;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                push(quit);
            }
        }
    };
    ASSERT_EQ(host::sdl::runWindow(game, ads, options), 0);
    EXPECT_TRUE(seen.paused);
    EXPECT_TRUE(seen.panel);
    EXPECT_TRUE(seen.frozen) << "the level's own freeze did not hold before the background";
    EXPECT_TRUE(seen.committed);
    EXPECT_EQ(away, 6);
    EXPECT_GE(covered, 3);
    // Nothing ran away or under the cover, and six seconds brought no catch-up burst.
    EXPECT_EQ(seen.framesCovered, seen.framesAway);
    EXPECT_EQ(seen.timeCovered, seen.timeAway);
    EXPECT_LE(seen.framesAfterTap, 20u);
    EXPECT_GE(seen.framesAfterTap, 18u);
    // The tap lifted the cover and reached nothing else: still paused, on the panel.
    EXPECT_TRUE(game::PauseButton::pause);
    EXPECT_TRUE(game.findByName("pauseTable")->shown());
}

TEST_F(SessionWindow, ARecordedSessionReplaysHeadlessToTheStateTheWindowEndedIn) {
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.random().reseed(42);
    host::Recording recording;
    game::beginRecording(recording, 42, prefs, "1lvl");
    options.inputLog = &recording;
    options.frames = 400;
    // Drag the cube, pause, resume, mute, go away and come back, then lift the cover.
    options.clicks = {{50, {7.8f, 4.4f}}, {120, {0, 0}}};
    int away = 0, covered = 0;
    options.everySlot = [&](const host::sdl::Slot& s) {
        if (s.background) {
            if (++away == 2) push(windowEvent(SDL_WINDOWEVENT_RESTORED));
            return;
        }
        if (s.covered) {
            if (++covered == 2) {
                push(click(SDL_MOUSEBUTTONDOWN, 10, 10));
                push(click(SDL_MOUSEBUTTONUP, 10, 10));
            }
            return;
        }
        switch (s.windowFrames) {
        case 10: push(click(SDL_MOUSEBUTTONDOWN, 640, 500)); break;
        case 11: {
            SDL_Event m{};
            m.type = SDL_MOUSEMOTION;
            m.motion.x = 900;
            m.motion.y = 500;
            push(m);
            break;
        }
        case 30: push(click(SDL_MOUSEBUTTONUP, 900, 500)); break;
        case 160: push(keyDown(SDLK_m)); break;
        case 200: push(windowEvent(SDL_WINDOWEVENT_MINIMIZED)); break;
        default: break;
        }
    };
    game.loadScene("1lvl");
    std::uint64_t played = 0;
    ASSERT_EQ(host::sdl::runWindow(game, ads, options, &played), 0);
    ASSERT_GT(away, 0);
    game::endRecording(recording, game);
    const std::string text = recording.text(played);
    for (const char* line : {"viewport 1280 720", "key M", "background", "foreground", "pointer down 640 500",
                             "pointer move 900 500", "expect pref Sound 0"})
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << " is not in\n" << text;

    const auto file = std::filesystem::temp_directory_path() / ("bombcube-replay-" + std::to_string(::getpid()) + ".play");
    auto replay = [&](const std::string& script) {
        std::ofstream(file) << script;
        fields.restore();  // a fresh program starts with every field at its first value
        std::ostringstream out, err;
        const int code = host::headless::run(game::makeGame(), {file.string()}, out, err);
        return std::pair{code, err.str()};
    };
    const auto [code, err] = replay(text);
    EXPECT_EQ(code, host::headless::kAllHeld) << err << "\n" << text;

    // The end is checked: a replay whose drag went less far ends elsewhere.
    // Every recorded move goes, not only the scripted one: the window shares
    // its X display with other tests, and a move of the real pointer while
    // the drag is held would take the cube to the same end either way.
    std::string other;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("pointer move ", 0) == 0) continue;
        other += line + "\n";
        if (line == "pointer down 640 500") other += "pointer move 700 500\n";
    }
    const auto [otherCode, otherErr] = replay(other);
    EXPECT_EQ(otherCode, host::headless::kExpectationFailed);
    EXPECT_NE(otherErr.find("pos of player"), std::string::npos) << otherErr;
    std::filesystem::remove(file);
}

}  // namespace

namespace {

SDL_Event keyUp(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event padButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    e.cbutton.state = SDL_PRESSED;
    return e;
}

SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST_F(SessionWindow, KeysAndAControllerAreRecordedAndReplayHeadlessToTheSameEnd) {
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.random().reseed(42);
    host::Recording recording;
    game::beginRecording(recording, 42, prefs, "1lvl");
    options.inputLog = &recording;
    options.frames = 300;
    options.everySlot = [&](const host::sdl::Slot& s) {
        switch (s.windowFrames) {
        case 10: push(keyDown(SDLK_RIGHT)); break;
        case 40: push(keyUp(SDLK_RIGHT)); break;
        case 60: push(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -32767)); break;
        case 75: push(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0)); break;
        case 100: push(padButton(SDL_CONTROLLER_BUTTON_START)); break;
        case 140: push(padButton(SDL_CONTROLLER_BUTTON_A)); break;
        case 160: push(keyDown(SDLK_a)); break;
        case 170: push(keyUp(SDLK_a)); break;
        default: break;
        }
    };
    game.loadScene("1lvl");
    std::uint64_t played = 0;
    ASSERT_EQ(host::sdl::runWindow(game, ads, options, &played), 0);
    game::endRecording(recording, game);
    const std::string text = recording.text(played);
    for (const char* line : {"key down Right", "key up Right", "stick -1 0", "stick 0 0", "pad Start", "pad A",
                             "key down A", "key up A"})
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << " is not in\n" << text;
    // The keys moved the cube: 30 frames right, 15 left, 10 left.
    const host::Object* cube = game.findByName("player");
    ASSERT_NE(cube, nullptr);
    EXPECT_NEAR(cube->position().x, 6.0f - 3.0f - 2.0f, 0.25f);

    const auto file = std::filesystem::temp_directory_path() / ("bombcube-keys-" + std::to_string(::getpid()) + ".play");
    auto replay = [&](const std::string& script) {
        std::ofstream(file) << script;
        fields.restore();
        std::ostringstream out, err;
        const int code = host::headless::run(game::makeGame(), {file.string()}, out, err);
        return std::pair{code, err.str()};
    };
    const auto [code, err] = replay(text);
    EXPECT_EQ(code, host::headless::kAllHeld) << err << "\n" << text;
    // A replay with a weaker stick ends elsewhere, and the end says so.
    std::string other = text;
    other.replace(other.find("stick -1 0"), 10, "stick -0.5 0");
    const auto [otherCode, otherErr] = replay(other);
    EXPECT_EQ(otherCode, host::headless::kExpectationFailed);
    EXPECT_NE(otherErr.find("pos of player"), std::string::npos) << otherErr;
    std::filesystem::remove(file);
}

}  // namespace
