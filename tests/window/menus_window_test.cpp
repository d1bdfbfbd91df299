// The program's own start in a real window, and a walk through the menus by
// real clicks at the places where their buttons and goods are drawn (the
// driver's taps name objects, so only clicks show the pointer areas are right).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/window.h"
#include "host/web.h"
#include "menus/ArrowButtonShop.h"
#include "profile/Fields.h"
#include "profile/settings.h"
#include "scenes/Game.h"

namespace {

using Surface = host::sdl::SurfaceHandle;

SDL_Color pixelAt(const std::filesystem::path& file, host::Vec2 view) {
    Surface png(IMG_Load(file.c_str()));
    if (!png) return {};
    Surface s(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // View units to the 1280 × 720 window: 17.78 × 10 units, centre 0, y up.
    const int x = static_cast<int>((view.x / (5.0f * 16 / 9) + 1) / 2 * 1280);
    const int y = static_cast<int>((1 - view.y / 5.0f) / 2 * 720);
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct MenusWindow : testing::Test {
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY to open a window on";
        fields.restore();
        dir = std::filesystem::temp_directory_path() / ("bombcube-menus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        fields.restore();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    // A click at a place of the view in the window's second frame, then a few
    // frames for the release and the scene load it may ask for.
    void clickAt(host::Game& game, host::Vec2 view, std::uint64_t frames = 5) {
        host::sdl::WindowOptions o;
        o.software = true;
        o.frames = frames;
        o.clicks = {{2, view}};
        o.screenshot = shot.string();
        ASSERT_EQ(host::sdl::runWindow(game, ads, o), 0);
    }
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::sdl::HouseAds ads;
    host::RecordingWeb web;
    std::filesystem::path dir, shot;
};

TEST_F(MenusWindow, StartsOnTheStartSceneAndEveryMenuAnswersClicksWhereItIsDrawn) {
    shot = dir / "shot.png";
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.loadScene(game::makeGame().startScene);

    // The cube takes the click through the cover over it; the fade begins.
    clickAt(game, {0.5f, -0.5f});
    ASSERT_EQ(game.sceneName(), "Intro");
    EXPECT_GT(game.findByName("transCub")->renderer()->color().a, 0);
    clickAt(game, {8, 4.5f}, 260);  // a click on nothing
    ASSERT_EQ(game.sceneName(), "MainMenu");

    // The information button's area is a hundredth of its drawn size, at scale 100.
    clickAt(game, {5.7f, -3.3f});
    EXPECT_EQ(game.sceneName(), "Information");
    clickAt(game, {-8.4f, 4.0f});
    EXPECT_EQ(game.sceneName(), "MainMenu");

    // The booster shop: a good in the arena takes the box, an arrow turns the page.
    clickAt(game, {-5.8f, -2.6f});
    ASSERT_EQ(game.sceneName(), "Shop");
    clickAt(game, {6.5f, 1.8f});
    EXPECT_EQ(game.findByName("selectBox")->position().x, 5.28f);
    clickAt(game, {8.6f, 1.2f}, 40);
    EXPECT_EQ(game::ArrowButtonShop::pageOfShop, 2);
    EXPECT_NEAR(game.findByName("goodHearts")->position().x, 5.28f - 17.78f, 1e-4f);
    clickAt(game, {-6.5f, 4.6f});
    EXPECT_EQ(game.sceneName(), "MainMenu");

    // The skin shop: the bottom row's last tile; back in the menu its cube wears it.
    clickAt(game, {1.5f, -3.2f});
    ASSERT_EQ(game.sceneName(), "CustomShop");
    clickAt(game, {5.3f, -1.8f});
    EXPECT_EQ(prefs.get("DarkGreenBlock"), 2);
    EXPECT_EQ(prefs.get("YellowBlock"), 0);
    clickAt(game, {-7.4f, 4.3f});
    ASSERT_EQ(game.sceneName(), "MainMenu");
    const SDL_Color cube = pixelAt(shot, {0, 0.8f});
    EXPECT_NEAR(cube.r, 26, 3);
    EXPECT_NEAR(cube.g, 102, 3);
    EXPECT_NEAR(cube.b, 38, 3);

    // The maker's page, then play.
    clickAt(game, {8.3f, -4.6f});
    EXPECT_EQ(web.opened(), (std::vector<std::string>{game::settings::kSocialPageUrl}));
    EXPECT_EQ(game.sceneName(), "MainMenu");
    clickAt(game, {-1.9f, -0.6f});
    EXPECT_EQ(game.sceneName(), "1lvl");
}

}  // namespace
