// A still screen in the game's own window, for bench/still_screens.sh to take
// the process's CPU on: the game is brought to the screen headless (the same
// frames a player's taps would run, a few hundred of them), then the window
// plays on it for the given seconds exactly as `bombcube` does, sound included.
// `bare` is the baseline: a bare SDL2 window that draws once and then waits on
// events.
//
//     bombcube_still menu|pause|lose|bare SECONDS [--store FILE]
//
// Prints the frames the window ran. Exit 0, 1 when the window could not open,
// 2 for a bad command line.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/window.h"
#include "host/sqlite_prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

void frames(host::Game& game, int n) {
    for (int i = 0; i < n; ++i) game.frame();
}

bool tap(host::Game& game, const char* name) {
    host::Object* o = game.findByName(name);
    if (!o || !o->shown()) return false;
    const host::Vec3 p = o->position();
    const host::Vec2 at = o->space() == host::Space::World ? game.worldToScreen(p) : game.viewToScreen({p.x, p.y});
    game.input().press(at, o->id());
    game.frame();
    game.input().release(at);
    game.frame();
    return true;
}

bool setField(const char* name, bool value) {
    static const std::vector<game::Field> fields = game::makeGame().fields;
    const game::Field* f = game::findField(fields, name);
    if (!f || !std::holds_alternative<bool*>(f->ptr)) return false;
    *std::get<bool*>(f->ptr) = value;
    return true;
}

// Brings the game to the screen; false with a line on stderr when it did not get there.
bool prepare(host::Game& game, const std::string& screen) {
    host::Prefs& p = game.prefs();
    p.set("HighScore", 300);
    p.set("Money", 250);
    p.set("Attemps", 3);
    p.set("Level", 1);
    p.set("xHearts", 3);
    game.input().viewport = host::letterbox(1280, 720);
    if (screen == "menu") {
        game.loadScene("MainMenu");
        frames(game, 240);
        return game.sceneName() == "MainMenu";
    }
    game.loadScene("1lvl");
    frames(game, 120);
    if (screen == "pause") {
        // The pause button, then the level's own freeze.
        if (!tap(game, "PauseButton")) return false;
        frames(game, 120);
        return game.timeScale() == 0 && game.findByName("ResumeButton") && game.findByName("ResumeButton")->shown();
    }
    // The run is lost, as when the last heart goes; the lose menu comes up.
    if (!setField("RedBomb.lose", true)) return false;
    for (int i = 0; i < 1200; ++i) {
        game.frame();
        const host::Object* table = game.findByName("loseTable");
        if (table && table->shown()) break;
    }
    frames(game, 240);
    const host::Object* table = game.findByName("loseTable");
    return table && table->shown();
}

// A bare SDL2 window: one picture, then events are waited on until the time is up.
int bare(double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 28, 36, 68, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::max<long long>(1, left))) && e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        }
    }
    std::printf("bare: waited %.0f s\n", seconds);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: bombcube_still menu|pause|lose|bare SECONDS [--store FILE]";
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "%s\n", usage.c_str());
        return 2;
    }
    const std::string screen = argv[1];
    char* end = nullptr;
    const double seconds = std::strtod(argv[2], &end);
    if (*end || !(seconds > 0 && seconds < 3600) ||
        (screen != "menu" && screen != "pause" && screen != "lose" && screen != "bare") ||
        (argc == 5 && std::string(argv[3]) != "--store")) {
        std::fprintf(stderr, "%s\n", usage.c_str());
        return 2;
    }
    if (screen == "bare") return bare(seconds);

    const std::filesystem::path store = argc == 5 ? std::filesystem::path(argv[4])
                                                  : std::filesystem::temp_directory_path() / "bombcube_still.db";
    host::SqlitePrefs prefs(store, host::SqlitePrefs::Origin::Given);
    host::sdl::HouseAds ads;
    host::RecordingWeb web;
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.random().reseed(1);
    if (!prepare(game, screen)) {
        std::fprintf(stderr, "bombcube_still: the game did not come to the %s screen\n", screen.c_str());
        return 1;
    }
    host::sdl::WindowOptions options;
    options.controls = game::makeGame().controls;
    options.frames = static_cast<std::uint64_t>(seconds * 60);
    // Tests and benchmarks share the display with other windows.
    options.pauseWhenUnfocused = false;
    std::uint64_t played = 0;
    const int code = host::sdl::runWindow(game, ads, options, &played);
    std::printf("%s: %llu frames in the window, scene %s\n", screen.c_str(), static_cast<unsigned long long>(played),
                game.sceneName().c_str());
    prefs.finish();
    return code;
}
