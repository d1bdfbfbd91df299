#pragma once
// Owning handles for the SDL objects the window, its painter, tests and
// benchmarks hold: each frees its object with the matching SDL call.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace host::sdl {

namespace detail {
struct DestroyWindow {
    void operator()(SDL_Window* w) const noexcept { SDL_DestroyWindow(w); }
};
struct DestroyRenderer {
    void operator()(SDL_Renderer* r) const noexcept { SDL_DestroyRenderer(r); }
};
struct DestroyTexture {
    void operator()(SDL_Texture* t) const noexcept { SDL_DestroyTexture(t); }
};
struct FreeSurface {
    void operator()(SDL_Surface* s) const noexcept { SDL_FreeSurface(s); }
};
struct CloseFont {
    void operator()(TTF_Font* f) const noexcept { TTF_CloseFont(f); }
};
}  // namespace detail

using WindowHandle = std::unique_ptr<SDL_Window, detail::DestroyWindow>;
using RendererHandle = std::unique_ptr<SDL_Renderer, detail::DestroyRenderer>;
using TextureHandle = std::unique_ptr<SDL_Texture, detail::DestroyTexture>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, detail::FreeSurface>;
using FontHandle = std::unique_ptr<TTF_Font, detail::CloseFont>;

}  // namespace host::sdl
