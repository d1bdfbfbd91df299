// bombcube: plays the game in a window, or with --headless runs driver scripts.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "bot/Run.h"
#include "host/escape.h"
#include "host/game.h"
#include "host/headless/driver.h"
#include "host/recording.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"
#include "host/sdl/png.h"
#include "host/sdl/screen.h"
#include "host/sdl/window.h"
#include "host/session.h"
#include "host/sqlite_prefs.h"
#include "host/version.h"
#include "host/web.h"
#include "scenes/Game.h"
#include "scenes/Recordings.h"

namespace {

#ifndef __EMSCRIPTEN__
std::filesystem::path lastSessionPath(const std::filesystem::path& store) {
    return store.parent_path() / "last.play";
}

// The exit code of a run whose profile changes (or the recording asked for) could not be saved.
constexpr int kNotSaved = 3;
#endif

int playInWindow(const host::GameSetup& setup, const std::vector<std::string>& args) {
    auto parsed = host::sdl::parseWindowOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "bombcube: " << *error << "\n" << host::sdl::kWindowUsage << "\n";
        return 2;
    }
    auto options = std::get<host::sdl::WindowOptions>(parsed);
#ifdef __EMSCRIPTEN__
    // Under node there is no window, and the browser build links no SQLite for its profile.
    (void)setup;
    std::cerr << "bombcube: this build plays in a browser page or runs --headless scripts; the window needs the native build\n";
    return 2;
#else
    try {
        using Origin = host::SqlitePrefs::Origin;
        const std::filesystem::path storePath =
            options.store ? std::filesystem::path(*options.store) : host::SqlitePrefs::defaultPath();
        // A file named for the recording that the game did not make is refused before anything is written.
        const bool named = !options.record.empty();
        const std::filesystem::path file = named ? std::filesystem::path(options.record) : lastSessionPath(storePath);
        if (named) {
            if (const std::string why = host::refusedRecordingFile(file, storePath, true); !why.empty()) {
                std::cerr << "bombcube: not recording to " << host::shown(file.string()) << ": " << why
                          << "; nothing was changed\n";
                return 2;
            }
        }
        host::SqlitePrefs prefs(storePath, options.store ? Origin::Given : Origin::Default);
        for (const std::string& line : setup.correctLoaded(prefs)) std::cerr << line << '\n';
        host::sdl::HouseAds ads;
        host::SystemWeb web;
        host::Game game({prefs, ads, web}, setup.scenes);
        // Every session its own bombs; the seed goes into the recording.
        const auto seed = static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffffffffffffLL);
        game.random().reseed(seed);

        host::Recording recording;
        game::beginRecording(recording, seed, prefs, setup.startScene);
        options.controls = setup.controls;
        options.inputLog = &recording;
        options.advertFinished = [&recording](std::uint64_t played, host::ShowResult r) {
            recording.advertResult(played, static_cast<int>(r));
        };
        std::uint64_t played = 0;
        // One line for a recording that cannot be kept, however often it is tried.
        bool said = false, kept = true;
        auto save = [&](std::uint64_t p) {
            const std::string why = host::saveRecording(file, recording.text(p), storePath, named);
            kept = why.empty();
            if (kept || said) return;
            said = true;
            if (named)
                std::cerr << "bombcube: cannot write the recording " << host::shown(file.string()) << ": " << why
                          << "\n";
            else
                std::cerr << "bombcube: the session is not kept: " << host::shown(file.string()) << " is left as it is ("
                          << why << ")\n";
        };
        // What was played so far is kept while away, in case the program ends there.
        options.wentAway = save;
        game.loadScene(setup.startScene);
        const int code = host::sdl::runWindow(game, ads, options, &played);
        game::endRecording(recording, game);
        save(played);
        // A run whose last changes, or the recording asked for, could not be kept does not end as a success.
        if (!prefs.finish() || (named && !kept)) return kNotSaved;
        return code;
    } catch (const host::RefusedStore& e) {
        std::cerr << "bombcube: not using --store: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // The window or a store read could not be had: nothing was changed.
        std::cerr << "bombcube: " << e.what() << "\n";
        return 1;
    }
#endif
}

// The driver's screenshots: the window's painter on an offscreen software surface.
bool photograph(host::Session& session, const std::string& file, int w, int h, host::headless::Picture& out,
                std::string& error) {
    // Offscreen drawing needs no display, only the font library.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = TTF_GetError();
        return false;
    }
    host::sdl::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    host::sdl::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = SDL_GetError();
        return false;
    }
    host::sdl::Painter painter(renderer.get(), host::sdl::findFont());
    host::Game& game = session.game();
    const host::Viewport kept = game.input().viewport;
    game.input().viewport = host::letterbox(w, h);
    if (session.covered())
        painter.drawCovered(game);
    else
        painter.drawScene(game);
    out.boxes = painter.drawn();
    game.input().viewport = kept;
    SDL_RenderFlush(renderer.get());
    out.w = w;
    out.h = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * w * 4],
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch, static_cast<std::size_t>(w) * 4);
    return host::sdl::savePng(surface.get(), file, error);
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails as on a full disk, and is reported, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << host::sdl::kWindowUsage << "\n";
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "bombcube " << host::kVersion << "\n";
        return 0;
    }
    if (!args.empty() && args[0] == "--headless") {
        args.erase(args.begin());
        host::headless::FrameWatchMaker watch;
        // The proof build: every frame drawn as the window would, each one left undrawn checked.
        if constexpr (host::sdl::kStillCheck)
            watch = [] {
                auto screen = std::make_shared<host::sdl::OffscreenScreen>();
                return [screen](host::Game& game) -> std::string {
                    try {
                        screen->frame(game);
                    } catch (const host::sdl::StaleFrame& e) {
                        return std::string("in scene ") + game.sceneName() + ": " + e.what();
                    }
                    return {};
                };
            };
        return host::headless::run(game::makeGame(), args, std::cout, std::cerr, photograph, watch);
    }
    if (!args.empty() && args[0] == "--bot") {
        args.erase(args.begin());
        return bot::run(game::makeGame(), args, std::cout, std::cerr);
    }
    return playInWindow(game::makeGame(), args);
}
