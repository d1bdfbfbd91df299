// Drawing only what changed: a frame whose picture is the one on screen is
// neither drawn nor presented, every change that shows is drawn, a kept
// picture draws the painter's very pixels, and the proof build's check finds a
// frame left undrawn that is not the picture on screen. The game's own scenes
// on SDL's software renderer into a surface (no display needed), and the real
// window where a display is.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"
#include "host/sdl/screen.h"
#include "host/sdl/window.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

using host::sdl::Painter;
using host::sdl::Screen;

// An output of its own: a surface, a software renderer and a painter.
struct Output {
    Output(int w, int h) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        painter = std::make_unique<Painter>(renderer.get(), host::sdl::findFont());
    }
    std::vector<std::uint8_t> pixels() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer.get(), &w, &h);
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
        return px;
    }
    host::sdl::SurfaceHandle surface;
    host::sdl::RendererHandle renderer;
    std::unique_ptr<Painter> painter;
};

// The game on one of its scenes, drawn through a Screen after every frame as the window draws.
struct Rig {
    explicit Rig(bool check = false, int w = 640, int h = 360) : out(w, h), screen(out.renderer.get(), *out.painter, check) {
        fields.restore();
        prefs.set("HighScore", 300);
        prefs.set("Attemps", 3);
        prefs.set("Level", 1);
        prefs.set("xHearts", 3);
        game.input().viewport = host::letterbox(w, h);
    }
    ~Rig() { fields.restore(); }

    void paint() {
        if (ads.showing())
            out.painter->drawAdvert(ads, game.input().viewport);
        else
            out.painter->drawScene(game);
        if (covered) out.painter->drawCover(game.input().viewport);
        if (extra) extra();
    }
    // One game frame and its picture; whether it was drawn.
    bool frame() {
        game.frame();
        return show();
    }
    bool show() {
        return screen.frame(game, (covered ? 1u : 0u) | (ads.showing() ? 2u : 0u), [this] { paint(); });
    }
    // Runs frames until `n` in a row are left undrawn; false when that takes more than `limit`.
    bool settle(int n = 10, int limit = 900) {
        for (int run = 0, i = 0; i < limit; ++i) {
            run = frame() ? 0 : run + 1;
            if (run == n) return true;
        }
        return false;
    }
    void tap(const std::string& name) {
        host::Object& o = *game.findByName(name);
        const host::Vec3 p = o.position();
        const host::Vec2 at = o.space() == host::Space::World ? game.worldToScreen(p) : game.viewToScreen({p.x, p.y});
        game.input().press(at, o.id());
        frame();
        game.input().release(at);
        frame();
    }

    struct Ttf {
        Ttf() { TTF_Init(); }
        ~Ttf() { TTF_Quit(); }
    } ttf;
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::sdl::HouseAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, game::makeGame().scenes};
    Output out;
    Screen screen;
    bool covered = false;
    std::function<void()> extra;  // drawn after the game, straight to the renderer
};

struct ScreenTest : testing::Test {
    void SetUp() override {
        if (host::sdl::findFont().empty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    }
};

TEST_F(ScreenTest, AStillScreenIsDrawnOnceWhileItsFramesRunOn) {
    // The main menu, the paused level under its panel and the lose menu.
    for (const std::string screen : {"menu", "pause", "lose"}) {
        SCOPED_TRACE(screen);
        Rig r;
        r.game.loadScene(screen == "menu" ? "MainMenu" : "1lvl");
        for (int i = 0; i < 120; ++i) r.frame();
        if (screen == "pause") r.tap("PauseButton");
        if (screen == "lose") {
            // The run is lost as when the last heart goes.
            *std::get<bool*>(game::findField(game::makeGame().fields, "RedBomb.lose")->ptr) = true;
        }
        ASSERT_TRUE(r.settle()) << "never still";
        const std::uint64_t drawn = r.screen.drawn(), frames = r.game.frameCount();
        for (int i = 0; i < 600; ++i) EXPECT_FALSE(r.frame()) << "frame " << i << " drawn";
        EXPECT_EQ(r.screen.drawn(), drawn);
        EXPECT_EQ(r.game.frameCount(), frames + 600);  // the game's frames went on
    }
}

TEST_F(ScreenTest, EveryChangeThatShowsIsDrawnAndTheScreenIsStillAgainAfter) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> change;
    };
    auto named = [](Rig& r, const char* name) -> host::Object& { return *r.game.findByName(name); };
    const Case cases[] = {
        {"moved a hundredth of a unit",
         [&](Rig& r) { named(r, "player").setPosition(named(r, "player").position() + host::Vec3{0.01f, 0, 0}); }},
        {"hidden", [&](Rig& r) { named(r, "shopCaption").setShown(false); }},
        {"recoloured", [&](Rig& r) { named(r, "player").renderer()->setColor({0.5f, 0.5f, 0.5f, 1}); }},
        {"faded a little", [&](Rig& r) { named(r, "title").text()->setColor({1, 1, 1, 0.9f}); }},
        {"rescaled", [&](Rig& r) { named(r, "PlayButtonMainMenu").setLocalScale({1.02f, 1, 1}); }},
        {"turned", [&](Rig& r) { named(r, "player").setRotation(1); }},
        {"a text changed", [&](Rig& r) { named(r, "title").text()->setText("bombcubes"); }},
        {"a cue's burst", [&](Rig& r) { r.game.cues().post("money", {0, 0, 0}); }},
        {"a button held", [&](Rig& r) {
             const host::Vec3 p = named(r, "PlayButtonMainMenu").position();
             r.game.input().press(r.game.viewToScreen({p.x, p.y}));
         }},
        {"the cover", [&](Rig& r) { r.covered = true; }},
        {"the viewport", [&](Rig& r) { r.game.input().viewport = host::letterbox(600, 360); }},
        {"the screen's pixels lost", [&](Rig& r) { r.screen.forget(); }},
        {"the painter's textures remade", [&](Rig& r) { r.out.painter->forgetTexts(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.game.loadScene("MainMenu");
        ASSERT_TRUE(r.settle());
        c.change(r);
        EXPECT_TRUE(r.frame()) << "the change was not drawn";
        EXPECT_TRUE(r.settle()) << "never still again";
    }
}

TEST_F(ScreenTest, AKeptPictureDrawsThePaintersOwnPixels) {
    // Busy pictures: level 4 with every kind of bomb, bursts and a hit's edge
    // flash; the paused level; the lose menu; the house advert; the cover.
    Rig r(false, 1280, 720);
    r.prefs.set("HighScore", 900);
    r.prefs.set("Level", 4);
    r.game.loadScene("1lvl");
    for (int i = 0; i < 240; ++i) r.game.frame();
    const char* kinds[] = {"RedBomb", "MedicalBomb", "MoneyBomb", "BarierBomb", "TimeBomb"};
    for (int i = 0; i < 10; ++i)
        r.game.instantiate(r.game.findTemplate(kinds[i % 5]), {-7.5f + static_cast<float>(i) * 1.6f, 1, 0});
    for (int i = 0; i < 4; ++i) r.game.frame();
    r.game.cues().post("landing", {3, -3.2f, 0});
    r.game.cues().post("hit", {0, -2.8f, 0});
    r.game.frame();
    auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        // The same painter history on both sides: a fresh output each.
        Output direct(1280, 720), kept(1280, 720);
        Screen screen(kept.renderer.get(), *kept.painter);
        ASSERT_TRUE(screen.frame([&] {
            kept.painter->drawScene(r.game);
            if (r.covered) kept.painter->drawCover(r.game.input().viewport);
        }));
        direct.painter->drawScene(r.game);
        if (r.covered) direct.painter->drawCover(r.game.input().viewport);
        const auto a = direct.pixels(), b = kept.pixels();
        ASSERT_EQ(a.size(), b.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.size(); i += 4) differ += std::memcmp(&a[i], &b[i], 4) != 0;
        EXPECT_EQ(differ, 0u) << "pixels that differ";
    };
    compare("level 4 at its busiest");
    r.tap("PauseButton");
    for (int i = 0; i < 60; ++i) r.game.frame();
    compare("the pause panel");
    r.covered = true;
    compare("under the cover");
}

TEST_F(ScreenTest, TheCheckFindsAFrameLeftUndrawnThatIsNotThePictureOnScreen) {
    // Checked, a still menu holds frame after frame.
    Rig held(true);
    held.game.loadScene("MainMenu");
    ASSERT_TRUE(held.settle());
    EXPECT_NO_THROW(for (int i = 0; i < 60; ++i) held.frame());

    // A spot drawn past the painter: its calls stay the same while the pixels do not.
    Rig r(true);
    r.game.loadScene("MainMenu");
    ASSERT_TRUE(r.settle());
    r.extra = [&] {
        SDL_SetRenderDrawColor(r.out.renderer.get(), 200, 0, 0, 255);
        const SDL_Rect spot{10, 10, 4, 4};
        SDL_RenderFillRect(r.out.renderer.get(), &spot);
    };
    try {
        r.frame();
        ADD_FAILURE() << "a stale frame went unseen";
    } catch (const host::sdl::StaleFrame& e) {
        EXPECT_NE(std::string(e.what()).find("pixel (10, 10) is 200 0 0 255"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------- the window

// Time stands still but for the window's own sleeps, which pass at once.
struct TestClock final : host::sdl::FrameClock {
    std::int64_t t = 1'000'000'000;
    std::int64_t nowNs() override { return t; }
    void sleepUntilNs(std::int64_t until) override { t = std::max(t, until); }
};

TEST_F(ScreenTest, TheWindowPresentsAStillMenuOnceAndKeepsSixtyGameFramesASecond) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY to open a window on";
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::sdl::HouseAds ads;
    host::RecordingWeb web;
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.loadScene("MainMenu");
    for (int i = 0; i < 240; ++i) game.frame();
    TestClock clock;
    host::sdl::WindowOptions options;
    options.renderer = host::sdl::RendererChoice::Software;
    options.software = true;
    options.sound = false;
    options.clock = &clock;
    options.controls = game::makeGame().controls;
    options.pauseWhenUnfocused = false;
    options.frames = 600;
    // A click on the play button at frame 400: held, it darkens.
    options.clicks = {{400, {0, -1.1f}}};
    const std::int64_t start = clock.t;
    std::uint64_t picturesAt399 = 0, picturesAt401 = 0, exposuresAt399 = 0;
    options.everySlot = [&](const host::sdl::Slot& s) {
        if (s.windowFrames == 399) {
            picturesAt399 = s.pictures;
            exposuresAt399 = s.exposures;
        }
        if (s.windowFrames == 401) picturesAt401 = s.pictures;
    };
    std::uint64_t played = 0;
    ASSERT_EQ(host::sdl::runWindow(game, ads, options, &played), 0);
    EXPECT_EQ(played, 600u);
    // Ten seconds of the clock for 600 frames: the still frames kept their pace.
    EXPECT_NEAR(static_cast<double>(clock.t - start) / 1e9, 10.0, 0.02);
    // Drawn when the window opened, and again only when it was exposed (a
    // slow X server may expose a new window several times), not otherwise
    // until the press.
    EXPECT_LE(picturesAt399, 1 + exposuresAt399);
    EXPECT_LT(exposuresAt399, 100u) << "the window was exposed nearly every frame";
    EXPECT_GT(picturesAt401, picturesAt399);
    fields.restore();
}

}  // namespace
