// The browser build has no SDL2_image (screenshots are native only); without
// this header <SDL_image.h> would find emscripten's SDL1 one. Saving refuses.
#pragma once
#include <SDL.h>

inline int IMG_SavePNG(SDL_Surface*, const char*) {
    SDL_SetError("screenshots are native only");
    return -1;
}
#define IMG_GetError SDL_GetError
