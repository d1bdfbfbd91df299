/*
 * Opens an SDL window and, on each call of frame, handles the waiting events, runs one game frame,
 * draws it and waits for the next tick. The constructor reports failure through ok and error;
 * frame needs the renderer and painter that a successful start leaves, so ok must be true before
 * it is called. Once closed_ is set it stays set, and later calls return false without moving the
 * game.
 */
#include "bot/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <thread>

#include "host/game.h"
#include "host/sdl/painter.h"
#include "host/sdl/window.h"

namespace bot {

struct Window::Sdl {
    bool video = false, ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<host::sdl::Painter> painter;
    std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
    // Undoes the start in reverse: the painter draws through the renderer, so it goes first, and
    // SDL itself last. The tests let a start that stopped halfway clean up too.
    ~Sdl() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (video) SDL_Quit();
    }
};

Window::Window() : sdl_(std::make_unique<Sdl>()) {
    sdl_->video = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!sdl_->video) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    // A failure here does not stop the window; only the font search below is skipped.
    sdl_->ttf = TTF_Init() == 0;
    sdl_->window = SDL_CreateWindow("bombcube bot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                    SDL_WINDOW_RESIZABLE);
    if (sdl_->window) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, 0);
    // Catches a failed window as well, since the renderer is then still null.
    if (!sdl_->renderer) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    sdl_->painter = std::make_unique<host::sdl::Painter>(sdl_->renderer,
                                                         sdl_->ttf ? host::sdl::findFont() : std::string{});
    ok_ = true;
}

// Defined here because unique_ptr needs the complete Sdl type to delete it.
Window::~Window() = default;

bool Window::frame(host::Game& g) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool escape = e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE;
        if (e.type == SDL_QUIT || escape) closed_ = true;
    }
    if (closed_) return false;
    int w = 0, h = 0;
    // Asked every frame because the window can be resized. A failed call or a zero size keeps the
    // last viewport.
    if (SDL_GetRendererOutputSize(sdl_->renderer, &w, &h) == 0 && w > 0 && h > 0)
        g.input().viewport = host::sdl::letterbox(w, h);
    g.frame();
    sdl_->painter->drawScene(g);
    sdl_->painter->endFrame();
    SDL_RenderPresent(sdl_->renderer);
    // One frame per 1/60 s, as the window plays; a late frame does not pile up.
    sdl_->next += std::chrono::microseconds(16667);
    const auto now = std::chrono::steady_clock::now();
    if (sdl_->next > now) std::this_thread::sleep_until(sdl_->next);
    else sdl_->next = now;
    return true;
}

}  // namespace bot
