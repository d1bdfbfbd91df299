#pragma once
// Draws the game's scene (and the house advert's panel) with an SDL renderer,
// in the look of docs/look.md: every shape in the look its scene gave it (the
// cube, bombs, hearts, buttons, panels, the floor; plain shapes flat), the game's cues as
// bursts and rings, a ground with depth. Glows, dots and the ground are
// textures made once and tinted. Texts are rasterised with
// SDL_ttf once per string and size and then only tinted, so a text whose
// colour fades costs no new texture. A text wider than nine tenths of the view
// is broken into lines at words.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/drawn.h"
#include "host/input.h"
#include "host/scene.h"
#include "host/ui.h"
#include "host/sdl/handles.h"
#include "host/sdl/picture.h"

namespace host {
class Game;
}

namespace host::sdl {

class HouseAds;

// One of the painter's calls to the SDL renderer, for a benchmark that draws
// the same picture with no scene to walk.
struct DrawCall {
    enum Kind { Clip, Clear, Rect, Geometry, Copy } kind = Clear;
    SDL_Texture* texture = nullptr;
    SDL_Color color{};  // a clear's or rect's colour; a copy's colour and alpha mods
    SDL_FRect rect{};   // a rect, or a copy's destination
    SDL_Rect clip{};
    bool clipped = false;  // a clip to `clip`; otherwise none
    bool blended = false;  // a rect's or geometry's draw blend mode
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_BlendMode textureBlend = SDL_BLENDMODE_BLEND;
};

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

    bool hasFont() const { return font_ != nullptr; }
    const std::string& fontError() const { return fontError_; }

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
        makeTextures();
    }

    std::size_t cachedTexts() const { return texts_.size(); }
    // From now on every call to the renderer is also appended to `calls` (null: none).
    void record(std::vector<DrawCall>* calls) { recording_ = calls; }
    // From now on the calls are kept in `picture` instead of sent to the
    // renderer (null: sent again). Text textures are still made as they are
    // needed, and a picture kept is valid until endFrame().
    void plan(Picture* picture) {
        flushShapes();  // gathered for the plan they were drawn under
        planning_ = picture;
    }
    // Counts the times a texture that a kept picture may use was dropped or
    // made again; a picture kept under another count is another picture.
    std::uint64_t textureGeneration() const { return textureGeneration_; }
    // The renderer's draw blend mode as the painter last set it.
    bool blending() const { return blending_; }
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
    // Every call to the renderer goes through these.
    void clipTo(const SDL_Rect* r);
    void clearTo(SDL_Color c);
    void rect(SDL_Color c, SDL_FRect r);
    // Untextured triangles are gathered and drawn in one call when anything
    // else comes (SDL's software renderer pays per call, not per triangle).
    void geometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* idx, int m);
    void flushShapes();
    // cos and sin of the n angles 2πi/n, made once per n: a circle a frame for
    // every bomb must not cost two sines per corner.
    const std::vector<Vec2>& unitCircle(int n);
    void copy(SDL_Texture* texture, SDL_FRect dst);
    void clear(const Viewport& viewport);
    void makeTextures();
    void drawGround(const Viewport& viewport);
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
    // Filled shapes in output pixels; `degrees` turns them about their centre.
    void fillPolygon(Vec2 centre, const std::vector<Vec2>& outline, Color color, float degrees = 0);
    void roundedRect(Vec2 centre, Vec2 size, float radius, Color color, float degrees = 0);
    void disc(Vec2 centre, float radius, Color color);
    void ring(Vec2 centre, float outer, float inner, Color color);
    void heart(Vec2 centre, Vec2 size, Color color);
    void glowAt(Vec2 centre, float radius, Color color);
    void drawShape(const Renderer& r, Vec2 centre, Vec2 size, float degrees);
    // A text wider than `maxWidth` pixels is broken into lines of at most that width.
    // Returns where the text went (empty where nothing was drawn).
    SDL_FRect drawText(const std::string& text, Vec2 anchor, float letterPixels, Color color, Align align,
                       int maxWidth);
    void drawArena(Game& game, const std::vector<Object*>& order);
    // What goes under a text that floats over the arena.
    void backText(const std::string& s, Vec2 anchor, float letterPixels, float alpha, Align align, int maxWidth);
    void note(const Game& game, const Object& o, DrawnBox::Kind kind, SDL_FRect r);
    void drawParticles(const Game& game);
    void fillRect(float x, float y, float w, float h, Color color);
    const CachedText* text(const std::string& s, int pointSize, Align align, int maxWidth);

    SDL_Renderer* renderer_;
    std::vector<DrawCall>* recording_ = nullptr;
    Picture* planning_ = nullptr;
    bool readClock_ = false, flickerRead_ = false;
    std::uint64_t textureGeneration_ = 0;
    bool blending_ = false;
    static constexpr int kMostCorners = 96;
    std::vector<std::vector<Vec2>> unitCircles_ = std::vector<std::vector<Vec2>>(kMostCorners + 1);
    std::vector<SDL_Vertex> shapeVertices_;
    std::vector<int> shapeIndices_;
    FontHandle font_;
    int fontSize_ = 0;
    std::string fontError_;
    std::map<TextKey, CachedText> texts_;
    std::size_t rasterised_ = 0;
    // Reused from frame to frame.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> dots_;
    std::vector<int> dotIndices_;
    TextureHandle glow_, dot_, ground_;
    int groundW_ = 0, groundH_ = 0;
    // A popping text's last text and the frame it changed in.
    std::map<std::uint64_t, std::pair<std::string, std::uint64_t>> seenTexts_;
    std::vector<DrawnBox> drawn_;
    // Where this frame's sparks and particles were drawn, in output pixels.
    std::vector<SDL_FPoint> sparks_;
    // The main camera, looked up once a frame.
    const Object* camera_ = nullptr;
    // Calm motion ("ReduceMotion"), and the camera's shake the drawing takes back out.
    bool calm_ = false;
    Vec3 drawnShift_;
};

}  // namespace host::sdl
