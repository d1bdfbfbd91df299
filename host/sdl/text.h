#pragma once
// The painter's texts: rasterised with SDL_ttf once per string and size and
// then only tinted, so a text whose colour fades costs no new texture. A text
// wider than it may be drawn is broken into lines at words.
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "host/math.h"
#include "host/sdl/handles.h"
#include "host/sdl/primitives.h"
#include "host/ui.h"

namespace host::sdl {

class Texts {
public:
    struct Cached {
        TextureHandle texture;
        int w = 0, h = 0;
        // The part of the text's box that has ink, which is all the texture holds:
        // the rest is clear and leaves what is under it as it is.
        SDL_Rect ink{};
        bool used = false;
    };
    // With `fontFile` empty or unreadable, texts are not drawn and error() says why.
    Texts(SDL_Renderer* renderer, Primitives& prim, const std::string& fontFile);
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

    bool hasFont() const { return font_ != nullptr; }
    const std::string& error() const { return error_; }
    // The texture of a string at a size in points, made on first use; null
    // where it cannot be drawn (which is remembered too).
    const Cached* get(const std::string& s, int pointSize, Align align, int maxWidth);
    // A text wider than `maxWidth` pixels is broken into lines of at most that width.
    // Returns where the text went (empty where nothing was drawn).
    SDL_FRect draw(const std::string& text, Vec2 anchor, float letterPixels, Color color, Align align, int maxWidth);
    // Frees the textures that the frame did not use.
    void endFrame();
    void clear() { texts_.clear(); }
    std::size_t size() const { return texts_.size(); }
    // Texts rasterised since these were made (cache misses).
    std::size_t rasterised() const { return rasterised_; }

private:
    // The string, its size in pixels, its alignment and the widest it may be drawn.
    using Key = std::tuple<std::string, int, Align, int>;

    SDL_Renderer* renderer_;
    Primitives& prim_;
    FontHandle font_;
    int fontSize_ = 0;
    std::string error_;
    std::map<Key, Cached, std::less<>> texts_;
    std::size_t rasterised_ = 0;
};

}  // namespace host::sdl
