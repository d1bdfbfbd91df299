#pragma once
// PNG files of the window's pictures (screenshots), written through SDL2_image,
// which is loaded only when a picture is saved: playing never pays for its
// libraries (PNG, JPEG, TIFF, WebP) at start-up or in memory.
#include <SDL.h>

#include <string>

namespace host::sdl {

// False with the reason in `error` when the file could not be written or
// SDL2_image is not there.
bool savePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace host::sdl
