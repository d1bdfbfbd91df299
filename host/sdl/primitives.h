#pragma once
// The painter's drawing on an SDL renderer: every call to the renderer goes
// through here, to be sent, recorded for a benchmark or kept as a picture;
// untextured triangles are gathered and drawn in one call. On top of those,
// the shapes the looks are made of (rects, rounded rects, polygons, discs,
// rings, hearts, glows) in output pixels, and the textures made once and
// tinted (the glow, the dot, the ground).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/input.h"
#include "host/math.h"
#include "host/render.h"
#include "host/sdl/handles.h"
#include "host/sdl/picture.h"

namespace host::sdl {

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

inline Uint8 channel(float c) {
    const float v = std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<Uint8>(v);
}

inline SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// A point given in pixels relative to a centre, y up, turned by `degrees`
// counter-clockwise, in output pixels (y down).
inline SDL_FPoint place(Vec2 centre, Vec2 local, float cosA, float sinA) {
    const float x = local.x * cosA - local.y * sinA;
    const float y = local.x * sinA + local.y * cosA;
    return {centre.x + x, centre.y - y};
}

inline Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color towardWhite(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A number from 0 to 1 that depends only on its inputs: the looks' own
// randomness, which never touches the game's.
inline float hashed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

// How wide a text may be drawn, in pixels: nine tenths of the view, so that a
// long line broken to fit keeps a margin from the view's edges.
inline int widestText(const Viewport& v) { return static_cast<int>(v.w * 0.9f); }

// The view's conversion, for what has no game to ask (the advert's panel, the cover).
inline Vec2 viewPixel(const Viewport& v, Vec2 view) {
    const float halfH = 5, halfW = halfH * Camera::kAspect;
    return {v.x + (view.x / halfW + 1) / 2 * v.w, v.y + (1 - view.y / halfH) / 2 * v.h};
}

class Primitives {
public:
    explicit Primitives(SDL_Renderer* renderer);
    Primitives(const Primitives&) = delete;
    Primitives& operator=(const Primitives&) = delete;

    // From now on every call to the renderer is also appended to `calls` (null: none).
    void record(std::vector<DrawCall>* calls) { recording_ = calls; }
    // From now on the calls are kept in `picture` instead of sent (null: sent again).
    void plan(Picture* picture) {
        flushShapes();  // gathered for the plan they were drawn under
        planning_ = picture;
    }
    std::uint64_t textureGeneration() const { return textureGeneration_; }
    bool blending() const { return blending_; }

    // Every call to the renderer goes through these.
    void blend(bool on);
    void clipTo(const SDL_Rect* r);
    void clearTo(SDL_Color c);
    void rect(SDL_Color c, SDL_FRect r);
    // Untextured triangles are gathered and drawn in one call when anything
    // else comes (SDL's software renderer pays per call, not per triangle).
    void geometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* idx, int m);
    void flushShapes();
    void copy(SDL_Texture* texture, SDL_FRect dst);

    // The glow and the dot, made again (the renderer lost them), and the ground with them.
    void makeTextures();
    // The soft round dot each particle and spark is drawn with (null if it could not be made).
    SDL_Texture* dot() const { return dot_.get(); }
    // The view's ground: `colourAt(t)` from its top (0) to its bottom (1);
    // `flat` where no texture can be made.
    void drawGround(const Viewport& v, SDL_Color (*colourAt)(float), SDL_Color flat);

    // Filled shapes in output pixels; `degrees` turns them about their centre.
    void fillRect(float x, float y, float w, float h, Color color);
    void fillPolygon(Vec2 centre, const std::vector<Vec2>& outline, Color color, float degrees = 0);
    void roundedRect(Vec2 centre, Vec2 size, float radius, Color color, float degrees = 0);
    void disc(Vec2 centre, float radius, Color color);
    void ring(Vec2 centre, float outer, float inner, Color color);
    void heart(Vec2 centre, Vec2 size, Color color);
    void glowAt(Vec2 centre, float radius, Color color);
    // A shape as the scene made it, flat in its colour.
    void drawShape(const Renderer& r, Vec2 centre, Vec2 size, float degrees);

private:
    // cos and sin of the n angles 2πi/n, made once per n: a circle a frame for
    // every bomb must not cost two sines per corner.
    const std::vector<Vec2>& unitCircle(int n);
    // Room for an untextured shape of n vertices and m indices at the end of
    // the gathered ones (those drawn first if it would start on an odd
    // triangle); its indices count from `base`.
    struct Room {
        SDL_Vertex* vertices;
        int* indices;
        int base;
    };
    Room gather(int n, int m);

    SDL_Renderer* renderer_;
    Uint32 textureFormat_;  // of the textures made here
    std::vector<DrawCall>* recording_ = nullptr;
    Picture* planning_ = nullptr;
    std::uint64_t textureGeneration_ = 0;
    bool blending_ = false;
    static constexpr int kMostCorners = 96;
    std::vector<std::vector<Vec2>> unitCircles_ = std::vector<std::vector<Vec2>>(kMostCorners + 1);
    std::vector<SDL_Vertex> shapeVertices_;
    std::vector<int> shapeIndices_;
    // Reused from shape to shape.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    TextureHandle glow_, dot_, ground_;
    int groundW_ = 0, groundH_ = 0;
};

}  // namespace host::sdl
