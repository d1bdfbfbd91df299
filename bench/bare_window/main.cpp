// The baseline for start-up and memory: a bare SDL2 window (SDL alone, the
// software renderer as the game picks it without a GPU) that clears, shows
// one frame and quits. With BOMBCUBE_STARTED_AT (seconds since the epoch, as
// bash's $EPOCHREALTIME gives it just before exec) it reports on stderr the
// time from then to its first frame shown, as the game does.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 18, 20, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (const char* at = std::getenv("BOMBCUBE_STARTED_AT")) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const double ms = (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - std::atof(at)) * 1e3;
        std::fprintf(stderr, "bombcube: first frame after %.1f ms\n", ms);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
