#include "host/sdl/png.h"

#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <SDL_loadso.h>
#endif

namespace host::sdl {

bool savePng(SDL_Surface* surface, const std::string& file, std::string& error) {
#ifdef __EMSCRIPTEN__
    if (IMG_SavePNG(surface, file.c_str()) == 0) return true;
    error = IMG_GetError();
    return false;
#else
    // Loaded for this picture and let go after it.
    void* library = SDL_LoadObject("libSDL2_image-2.0.so.0");
    if (!library) {
        error = std::string("SDL2_image cannot be loaded (") + SDL_GetError() + ")";
        return false;
    }
    using Save = int (*)(SDL_Surface*, const char*);
    const auto save = reinterpret_cast<Save>(SDL_LoadFunction(library, "IMG_SavePNG"));
    const int rc = save ? save(surface, file.c_str()) : -1;
    // SDL2_image reports through SDL's own error text.
    if (rc != 0) error = save ? SDL_GetError() : "SDL2_image has no IMG_SavePNG";
    SDL_UnloadObject(library);
    return rc == 0;
#endif
}

}  // namespace host::sdl
