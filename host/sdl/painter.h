#pragma once
// Draws the game's scene (and the house advert's panel) with an SDL renderer.
// Shapes are flat colours; texts are rasterised with SDL_ttf once per string and
// size and then only tinted, so a text whose colour fades costs no new texture.
// A text wider than nine tenths of the view is broken into lines at words.
#include <SDL.h>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/input.h"
#include "host/scene.h"
#include "host/sdl/handles.h"

namespace host {
class Game;
}

namespace host::sdl {

class HouseAds;

// What the scene draws, back to front: world objects far to near (larger z
// first, the same z in scene order), then screen objects in scene order. Only
// shown, live objects with a shape, a text or a fill image are listed.
std::vector<Object*> drawOrder(const Game& game);

// Pixels per unit of an object's space: the camera's for the world, the rest
// view's (10 units high) for the screen.
float pixelsPerUnit(const Game& game, Space space);
float pixelsPerUnit(const Game& game, Space space, const Object* camera);

class Painter {
public:
    // Background of the view, and of the bars around it.
    static constexpr SDL_Color kBackground{18, 20, 30, 255};
    static constexpr SDL_Color kBars{6, 6, 10, 255};
    // A text's size is its font's em height: DejaVu Sans capitals come out at
    // about 0.73 of it, so a caption of size 0.4 sits on a button one unit high
    // with room around it, and "Watch ad" fits a button 2.5 units wide.

    // With `fontFile` empty or unreadable, texts are not drawn and fontError() says why.
    Painter(SDL_Renderer* renderer, const std::string& fontFile);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool hasFont() const { return font_ != nullptr; }
    const std::string& fontError() const { return fontError_; }

    // Clears the output and draws the scene in the game's viewport.
    void drawScene(Game& game);
    // Clears the output and draws the advert's panel over all of it.
    void drawAdvert(const HouseAds& ads, const Viewport& viewport);
    // Ends a drawn frame: text textures that it did not use are freed.
    void endFrame();
    // Drops every text texture, for when the renderer has lost them (its device
    // was reset); they are made again as they are drawn.
    void forgetTexts() { texts_.clear(); }

    std::size_t cachedTexts() const { return texts_.size(); }
    // Texts rasterised since the painter was made (cache misses).
    std::size_t rasterised() const { return rasterised_; }

private:
    struct CachedText {
        TextureHandle texture;
        int w = 0, h = 0;
        bool used = false;
    };
    // The string, its size in pixels, its alignment and the widest it may be drawn.
    using TextKey = std::tuple<std::string, int, Align, int>;

    void blend(bool on);
    void clear(const Viewport& viewport);
    void drawObject(const Game& game, Object& o, int maxTextWidth);
    void drawShape(const Renderer& r, Vec2 centre, Vec2 size, float degrees);
    // A text wider than `maxWidth` pixels is broken into lines of at most that width.
    void drawText(const std::string& text, Vec2 anchor, float letterPixels, Color color, Align align, int maxWidth);
    void drawParticles(const Game& game);
    void fillRect(float x, float y, float w, float h, Color color);
    const CachedText* text(const std::string& s, int pointSize, Align align, int maxWidth);

    SDL_Renderer* renderer_;
    bool blending_ = false;
    FontHandle font_;
    int fontSize_ = 0;
    std::string fontError_;
    std::map<TextKey, CachedText> texts_;
    std::size_t rasterised_ = 0;
    // Reused from frame to frame.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // The main camera, looked up once a frame.
    const Object* camera_ = nullptr;
};

}  // namespace host::sdl
