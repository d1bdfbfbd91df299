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

int playInWindow(const std::vector<std::string>& args) {
    auto parsed = host::sdl::parseWindowOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "bombcube: " << *error << "\n" << host::sdl::kWindowUsage << "\n";
        return 2;
    }
    const auto& options = std::get<host::sdl::WindowOptions>(parsed);
    try {
        host::SqlitePrefs prefs(options.store ? std::filesystem::path(*options.store)
                                              : host::SqlitePrefs::defaultPath());
        host::sdl::HouseAds ads;
        host::SystemWeb web;
        host::Game game({prefs, ads, web}, game::scenes());
        game.loadScene(game::startScene());
        return host::sdl::runWindow(game, ads, options);
    } catch (const std::exception& e) {
        // The store could not be opened (nor safely moved aside): nothing was changed.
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
