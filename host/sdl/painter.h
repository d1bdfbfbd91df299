#pragma once
// Draws the game's scene (and the house advert's panel) with an SDL renderer,
// in the look of docs/look.md: every shape in the look its scene gave it (the
// cube, bombs, hearts, buttons, panels, the floor; plain shapes flat), the
// game's cues as bursts and rings, a ground with depth. A text wider than nine
// tenths of the view is broken into lines at words.
//
// This file and painter.cpp walk the frame; painter_looks.cpp draws each
// look, painter_effects.cpp the bursts, particles, dims and covers;
// primitives.h the shapes and every call to the renderer; text.h the texts.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/drawn.h"
#include "host/input.h"
#include "host/scene.h"
#include "host/ui.h"
#include "host/sdl/picture.h"
#include "host/sdl/primitives.h"
#include "host/sdl/text.h"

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
    // The ground of the view, from its top to its bottom, and the bars around it.
    static constexpr SDL_Color kGroundTop{28, 36, 68, 255};
    static constexpr SDL_Color kGroundBottom{10, 13, 24, 255};
    static constexpr SDL_Color kBars{6, 6, 10, 255};
    // The ground's colour `t` of the way down the view (0 top, 1 bottom).
    static SDL_Color groundAt(float t);
    // A text's size is its font's em height: DejaVu Sans capitals come out at
    // about 0.73 of it, so a caption of size 0.4 sits on a button one unit high
    // with room around it, and "Watch ad" fits a button 2.5 units wide.

    // With `fontFile` empty or unreadable, texts are not drawn and fontError() says why.
    Painter(SDL_Renderer* renderer, const std::string& fontFile);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool hasFont() const { return texts_.hasFont(); }
    const std::string& fontError() const { return texts_.error(); }

    // Clears the output and draws the scene in the game's viewport.
    void drawScene(Game& game);
    // Clears the output and draws the advert's panel over all of it.
    void drawAdvert(const HouseAds& ads, const Viewport& viewport);
    // The cover over the last frame on the return from the background: the
    // view dimmed, and what to do.
    void drawCover(const Viewport& viewport);
    // Clears the output and draws the scene under the cover: the arena only,
    // since the cover's tap reaches no button, dimmed, and what to do.
    void drawCovered(Game& game);
    // Every text, button and bar the last drawn frame showed, in drawing order.
    const std::vector<DrawnBox>& drawn() const { return drawn_; }
    // Ends a drawn frame: text textures that it did not use are freed.
    void endFrame();
    // Drops every text texture, for when the renderer has lost them (its device
    // was reset); they are made again as they are drawn.
    void forgetTexts() {
        texts_.clear();
        prim_.makeTextures();
    }

    std::size_t cachedTexts() const { return texts_.size(); }
    // From now on every call to the renderer is also appended to `calls` (null: none).
    void record(std::vector<DrawCall>* calls) { prim_.record(calls); }
    // From now on the calls are kept in `picture` instead of sent to the
    // renderer (null: sent again). Text textures are still made as they are
    // needed, and a picture kept is valid until endFrame().
    void plan(Picture* picture) { prim_.plan(picture); }
    // Counts the times a texture that a kept picture may use was dropped or
    // made again; a picture kept under another count is another picture.
    std::uint64_t textureGeneration() const { return prim_.textureGeneration(); }
    // The renderer's draw blend mode as the painter last set it.
    bool blending() const { return prim_.blending(); }
    // Whether what was drawn since forgetClock() depends on the clock (a
    // flicker, a pop, a burst, a flash, the advert's turning cube), and not
    // only on the scene: such a picture may change while the scene does not.
    bool readClock() const { return readClock_; }
    void forgetClock() {
        readClock_ = false;
        flickerRead_ = false;
    }
    // A bomb's spark flickers by game time, in steps: whether what was drawn
    // since forgetClock() used a step, and the step a game is at.
    bool readFlicker() const { return flickerRead_; }
    static std::uint64_t flickerStep(const Game& game);
    // Texts rasterised since the painter was made (cache misses).
    std::size_t rasterised() const { return texts_.rasterised(); }

private:
    void clear(const Viewport& viewport);
    void drawObject(const Game& game, Object& o, int maxTextWidth);
    static SDL_FRect screenBounds(const Game& game, Object& o, int maxTextWidth);
    // The widest a text is drawn: its own wrap width, within the view's.
    static int wrapWidth(const TextElement& t, float unit, int maxTextWidth);
    // The drawn rectangle of the button or tile a text sits on, if it sits on one.
    std::optional<SDL_FRect> labelledButton(const Game& game, const Object& o);
    void fitInto(SDL_FRect box, const std::string& s, Align align, int maxWidth, Vec2& anchor, float& letters);
    void drawLook(const Game& game, Object& o, Look look, Vec2 centre, Vec2 size, float degrees, float unit);
    void drawCueBursts(const Game& game);
    // How strongly a lost heart still shows: 1 at once, fading to 0.
    float hitStrength(const Game& game);
    // A world point on the screen through the camera as drawn (still under calm motion).
    Vec2 toScreen(const Game& game, Vec3 world) const;
    void dim(const Viewport& v);
    void drawArena(Game& game, const std::vector<Object*>& order);
    // What goes under a text that floats over the arena.
    void backText(const std::string& s, Vec2 anchor, float letterPixels, float alpha, Align align, int maxWidth);
    void note(const Game& game, const Object& o, DrawnBox::Kind kind, SDL_FRect r);
    void drawParticles(const Game& game);

    SDL_Renderer* renderer_;
    Primitives prim_;
    Texts texts_;
    bool readClock_ = false, flickerRead_ = false;
    // The sparks' and particles' dots, reused from frame to frame.
    std::vector<SDL_Vertex> dots_;
    std::vector<int> dotIndices_;
    // A popping text's last text and the frame it changed in.
    std::map<std::uint64_t, std::pair<std::string, std::uint64_t>> seenTexts_;
    std::vector<DrawnBox> drawn_;
    // Boxes of earlier frames, kept for their room.
    std::vector<DrawnBox> spareBoxes_;
    // Where this frame's sparks and particles were drawn, in output pixels.
    std::vector<SDL_FPoint> sparks_;
    // The main camera, looked up once a frame.
    const Object* camera_ = nullptr;
    // Calm motion ("ReduceMotion"), and the camera's shake the drawing takes back out.
    bool calm_ = false;
    Vec3 drawnShift_;
};

}  // namespace host::sdl
