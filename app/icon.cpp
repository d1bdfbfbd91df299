// app/: the entry points: the program (main.cpp), the browser page (page.cpp) and the icon tool.
// bombcube-icon SIZE FILE: draws the game's icon (the gold cube on its floor
// under a falling red bomb) with the game's own painter, SIZE × SIZE pixels,
// and writes its pixels to FILE as raw RGBA rows (web/site.py makes the PNG).
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host/game.h"
#include "host/prefs.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"
#include "host/web.h"
#include "scenes/Build.h"

namespace {

void buildIcon(host::Game& g) {
    using namespace game::build;
    host::ObjectDef cam = holder("camera", {0, 0, -10});
    cam.camera = host::CameraDef{5};
    g.create(cam);
    g.create(shape("pol", {0, -3.6f, 10}, {40, 1.6f}, kFloor));
    g.create(shape("player", {0, -1.4f, 5}, {2.8f, 2.8f}, kGold, host::ShapeKind::Rect, host::Look::Cube));
    g.create(shape("RedBomb", {1.6f, 2.6f, 5}, {2.2f, 2.2f}, kRed, host::ShapeKind::Circle));
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 2048) {
        std::fprintf(stderr, "usage: bombcube-icon SIZE FILE (SIZE from 16 to 2048)\n");
        return 2;
    }
    host::MemoryPrefs prefs;
    host::sdl::HouseAds ads;
    host::RecordingWeb web;
    host::Game game({prefs, ads, web}, {{"Icon", buildIcon}});
    game.loadScene("Icon");
    game.frame();
    // The square is the middle of a view as high as the icon: no bars.
    const float viewW = static_cast<float>(size) * host::Camera::kAspect;
    game.input().viewport = {(static_cast<float>(size) - viewW) / 2, 0, viewW, static_cast<float>(size)};

    host::sdl::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    host::sdl::RendererHandle renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!renderer) {
        std::fprintf(stderr, "bombcube-icon: cannot draw: %s\n", SDL_GetError());
        return 1;
    }
    host::sdl::Painter painter(renderer.get(), {});
    painter.drawScene(game);
    SDL_RenderPresent(renderer.get());
    std::ofstream out(argv[2], std::ios::binary);
    for (int y = 0; y < size && out; ++y)
        out.write(static_cast<const char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                  static_cast<std::streamsize>(size) * 4);
    if (!out) {
        std::fprintf(stderr, "bombcube-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
