// bombcube: plays the game in a window, or with --headless runs driver scripts.
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "bot/Run.h"
#include "host/game.h"
#include "host/headless/driver.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/window.h"
#include "host/sqlite_prefs.h"
#include "host/web.h"
#include "scenes/Scenes.h"

namespace {

// The exit code of a run whose profile changes could not be saved.
constexpr int kNotSaved = 3;

int playInWindow(const std::vector<std::string>& args) {
    auto parsed = host::sdl::parseWindowOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "bombcube: " << *error << "\n" << host::sdl::kWindowUsage << "\n";
        return 2;
    }
    const auto& options = std::get<host::sdl::WindowOptions>(parsed);
    try {
        using Origin = host::SqlitePrefs::Origin;
        host::SqlitePrefs prefs(options.store ? std::filesystem::path(*options.store) : host::SqlitePrefs::defaultPath(),
                                options.store ? Origin::Given : Origin::Default);
        host::sdl::HouseAds ads;
        host::SystemWeb web;
        host::Game game({prefs, ads, web}, game::scenes());
        game.loadScene(game::startScene());
        const int code = host::sdl::runWindow(game, ads, options);
        // A run whose last changes could not be kept does not end as a success.
        if (!prefs.finish()) return kNotSaved;
        return code;
    } catch (const host::RefusedStore& e) {
        std::cerr << "bombcube: not using --store: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // The window or a store read could not be had: nothing was changed.
        std::cerr << "bombcube: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--headless") {
        args.erase(args.begin());
        return host::headless::run(args, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "--bot") {
        args.erase(args.begin());
        return bot::run(args, std::cout, std::cerr);
    }
    return playInWindow(args);
}
