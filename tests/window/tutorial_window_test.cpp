// The real level scene in a real window: the tutorial's first page is drawn,
// and a mouse click in the arena turns it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/window.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

using Surface = host::sdl::SurfaceHandle;

Surface loadRgba(const std::filesystem::path& file) {
    Surface png(IMG_Load(file.c_str()));
    if (!png) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

SDL_Color pixelAt(const SDL_Surface& s, host::Vec2 view) {
    // View units to the 1280 × 720 window: 17.78 × 10 units, centre 0, y up.
    const int x = static_cast<int>((view.x / (5.0f * 16 / 9) + 1) / 2 * 1280);
    const int y = static_cast<int>((1 - view.y / 5.0f) / 2 * 720);
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Any channel off the background by more than a little.
bool drawnOn(SDL_Color c) { return c.r > 20 || c.g > 24 || c.b > 40; }

struct TutorialWindow : testing::Test {
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY to open a window on";
        fields.restore();
        // A profile at level 0: the level scene opens on the tutorial.
        prefs.set("HighScore", 0);
        prefs.set("Attemps", 3);
        prefs.set("xHearts", 1);
        prefs.set("Level", 0);
        dir = std::filesystem::temp_directory_path() / ("bombcube-tutorial-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        fields.restore();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::sdl::HouseAds ads;
    host::RecordingWeb web;
    std::filesystem::path dir;
};

TEST_F(TutorialWindow, ShowsTheFirstPageAndTurnsItOnAClick) {
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.loadScene("1lvl");

    host::sdl::WindowOptions first;
    first.software = true;
    first.frames = 20;
    first.screenshot = (dir / "first.png").string();
    ASSERT_EQ(host::sdl::runWindow(game, ads, first), 0);
    ASSERT_EQ(game.sceneName(), "1lvl");
    ASSERT_TRUE(game.findByName("partsOfTeach[0]")->shown());
    ASSERT_FALSE(game.findByName("partsOfTeach[1]")->shown());
    EXPECT_EQ(game.findByName("tecText")->text()->text(), "Drag the cube left and right along the floor.");
    Surface before = loadRgba(first.screenshot);
    ASSERT_TRUE(before) << IMG_GetError();
    // The page's panel is drawn at the top of the view, where nothing else is.
    EXPECT_TRUE(drawnOn(pixelAt(*before, {-7.5f, 3.0f})));
    // Its text is drawn over the panel, in the text's own white.
    bool bright = false;
    for (float x = -4; x <= 4 && !bright; x += 0.02f) {
        const SDL_Color c = pixelAt(*before, {x, 2.6f});
        bright = c.r > 200 && c.g > 200 && c.b > 200;
    }
    EXPECT_TRUE(bright) << "the tutorial text is hidden";

    host::sdl::WindowOptions second;
    second.software = true;
    second.frames = 10;
    second.clicks = {{3, {0, -1}}};  // the middle of the arena
    second.screenshot = (dir / "second.png").string();
    ASSERT_EQ(host::sdl::runWindow(game, ads, second), 0);
    EXPECT_FALSE(game.findByName("partsOfTeach[0]")->shown());
    EXPECT_TRUE(game.findByName("partsOfTeach[1]")->shown());
    EXPECT_EQ(game.findByName("tecText")->text()->text(),
              "Every red bomb that lands scores a point. A red bomb that hits the cube costs a heart.");
    Surface after = loadRgba(second.screenshot);
    ASSERT_TRUE(after) << IMG_GetError();
    // The longer text of the second page reaches further out along its line.
    bool changed = false;
    for (float x = -8; x <= 8 && !changed; x += 0.05f) {
        const SDL_Color a = pixelAt(*before, {x, 2.6f}), b = pixelAt(*after, {x, 2.6f});
        changed = a.r != b.r || a.g != b.g || a.b != b.b;
    }
    EXPECT_TRUE(changed) << "the text line looks the same after the page turn";
}

}  // namespace
