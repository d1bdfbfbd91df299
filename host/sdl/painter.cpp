#include "host/sdl/painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/game.h"
#include "host/render.h"
#include "host/sdl/house_ads.h"

namespace host::sdl {

namespace {

Uint8 channel(float c) {
    const float v = std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<Uint8>(v);
}

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// A point given in pixels relative to a centre, y up, turned by `degrees`
// counter-clockwise, in output pixels (y down).
SDL_FPoint place(Vec2 centre, Vec2 local, float cosA, float sinA) {
    const float x = local.x * cosA - local.y * sinA;
    const float y = local.x * sinA + local.y * cosA;
    return {centre.x + x, centre.y - y};
}

float worldRotation(const Game& game, const Object& o) {
    float degrees = 0;
    for (const Object* p = &o; p; p = game.find(p->parent())) degrees += p->rotation();
    return degrees;
}

int wrappedAlign(Align a) {
    switch (a) {
    case Align::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case Align::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case Align::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// How wide a text may be drawn, in pixels: nine tenths of the view, so that a
// long line broken to fit keeps a margin from the view's edges.
int widestText(const Viewport& v) { return static_cast<int>(v.w * 0.9f); }

// The view's conversion, for the advert's panel, which has no game to ask.
Vec2 viewPixel(const Viewport& v, Vec2 view) {
    const float halfH = 5, halfW = halfH * Camera::kAspect;
    return {v.x + (view.x / halfW + 1) / 2 * v.w, v.y + (1 - view.y / halfH) / 2 * v.h};
}

}  // namespace

std::vector<Object*> drawOrder(const Game& game) {
    std::vector<std::pair<float, Object*>> world;
    std::vector<Object*> screen;
    for (Object* o : game.objects()) {
        if (o->destroyed() || !(o->renderer() || o->text() || o->fill()) || !o->shown()) continue;
        if (o->space() == Space::World)
            world.emplace_back(o->position().z, o);
        else
            screen.push_back(o);
    }
    std::stable_sort(world.begin(), world.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Object*> out;
    out.reserve(world.size() + screen.size());
    for (const auto& [z, o] : world) out.push_back(o);
    out.insert(out.end(), screen.begin(), screen.end());
    return out;
}

float pixelsPerUnit(const Game& game, Space space) { return pixelsPerUnit(game, space, game.mainCamera()); }

float pixelsPerUnit(const Game& game, Space space, const Object* camera) {
    if (space == Space::World)
        return std::abs(game.worldToScreen({0, 1, 0}, camera).y - game.worldToScreen({0, 0, 0}, camera).y);
    return std::abs(game.viewToScreen({0, 1}).y - game.viewToScreen({0, 0}).y);
}

Painter::Painter(SDL_Renderer* renderer, const std::string& fontFile) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (fontFile.empty()) {
        fontError_ = "the font DejaVuSans.ttf was not found (it comes with fonts-dejavu-core)";
        return;
    }
    fontSize_ = 24;
    font_.reset(TTF_OpenFont(fontFile.c_str(), fontSize_));
    if (!font_) fontError_ = "the font " + fontFile + " cannot be read: " + TTF_GetError();
}

void Painter::blend(bool on) {
    // The software renderer blends every pixel in blend mode, even opaque ones;
    // opaque shapes are copied, which costs a fraction of it.
    if (on == blending_) return;
    blending_ = on;
    SDL_SetRenderDrawBlendMode(renderer_, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void Painter::clear(const Viewport& v) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    blend(false);
    const SDL_Rect view{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w), static_cast<int>(v.h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const bool bars = view.x > 0 || view.y > 0 || view.w < w || view.h < h;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    if (bars)
        SDL_RenderFillRect(renderer_, &view);
    else
        SDL_RenderClear(renderer_);
    // Nothing of the arena spills into the bars.
    SDL_RenderSetClipRect(renderer_, &view);
}

void Painter::drawScene(Game& game) {
    const Viewport& view = game.input().viewport;
    clear(view);
    const int widest = widestText(view);
    const std::vector<Object*> order = drawOrder(game);
    camera_ = game.mainCamera();
    // World objects, then their particles, then the UI on top.
    auto firstScreen = std::find_if(order.begin(), order.end(), [](Object* o) { return o->space() == Space::Screen; });
    for (auto it = order.begin(); it != firstScreen; ++it) drawObject(game, **it, widest);
    drawParticles(game);
    for (auto it = firstScreen; it != order.end(); ++it) drawObject(game, **it, widest);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::drawObject(const Game& game, Object& o, int maxTextWidth) {
    const Space space = o.space();
    const float unit = pixelsPerUnit(game, space, camera_);
    const Vec3 p = o.position();
    const Vec2 centre = space == Space::World ? game.worldToScreen(p, camera_) : game.viewToScreen({p.x, p.y});
    const Vec3 s = o.worldScale();
    if (const Renderer* r = o.renderer())
        drawShape(*r, centre, {r->size().x * s.x * unit, r->size().y * s.y * unit}, worldRotation(game, o));
    if (const FillImage* f = o.fill()) {
        const float w = std::abs(f->size().x * s.x * unit), h = std::abs(f->size().y * s.y * unit);
        if (f->fill() > 0) fillRect(centre.x - w / 2, centre.y - h / 2, w * f->fill(), h, f->color());
    }
    if (const TextElement* t = o.text())
        drawText(t->text(), centre, t->size() * std::abs(s.y) * unit, t->color(), t->align(), maxTextWidth);
}

void Painter::fillRect(float x, float y, float w, float h, Color color) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || w <= 0 || h <= 0) return;
    blend(c.a < 255);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &rect);
}

void Painter::drawShape(const Renderer& r, Vec2 centre, Vec2 size, float degrees) {
    const SDL_Color c = toSdl(r.color());
    if (c.a == 0) return;
    const float turn = std::fmod(degrees, 360.0f);
    if (r.kind() == ShapeKind::Rect && turn == 0) {
        const float w = std::abs(size.x), h = std::abs(size.y);
        fillRect(centre.x - w / 2, centre.y - h / 2, w, h, r.color());
        return;
    }
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(a), sinA = std::sin(a);
    const float hw = size.x / 2, hh = size.y / 2;
    std::vector<SDL_Vertex>& v = vertices_;
    std::vector<int>& idx = indices_;
    v.clear();
    idx.clear();
    auto vertex = [&](Vec2 local) { v.push_back({place(centre, local, cosA, sinA), c, {0, 0}}); };
    auto triangle = [&](int i, int j, int k) { idx.insert(idx.end(), {i, j, k}); };
    switch (r.kind()) {
    case ShapeKind::Rect:
        vertex({-hw, -hh});
        vertex({hw, -hh});
        vertex({hw, hh});
        vertex({-hw, hh});
        triangle(0, 1, 2);
        triangle(0, 2, 3);
        break;
    case ShapeKind::Triangle:
        // Points up, filling its box.
        vertex({0, hh});
        vertex({-hw, -hh});
        vertex({hw, -hh});
        triangle(0, 1, 2);
        break;
    case ShapeKind::Circle: {
        // Enough segments that the edge looks round at its size.
        const float radius = std::max(std::abs(hw), std::abs(hh));
        const int n = std::clamp(static_cast<int>(radius * 0.6f), 16, 96);
        vertex({0, 0});
        for (int i = 0; i < n; ++i) {
            const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            vertex({hw * std::cos(t), hh * std::sin(t)});
            triangle(0, 1 + i, 1 + (i + 1) % n);
        }
        break;
    }
    case ShapeKind::Frame: {
        // A border a tenth of the shorter side thick, at least a pixel.
        const float t = std::max(1.0f, 0.1f * std::min(std::abs(size.x), std::abs(size.y)));
        const float ix = std::max(0.0f, std::abs(hw) - t) * (hw < 0 ? -1.0f : 1.0f);
        const float iy = std::max(0.0f, std::abs(hh) - t) * (hh < 0 ? -1.0f : 1.0f);
        const Vec2 outer[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        const Vec2 inner[4] = {{-ix, -iy}, {ix, -iy}, {ix, iy}, {-ix, iy}};
        for (const Vec2& q : outer) vertex(q);
        for (const Vec2& q : inner) vertex(q);
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            triangle(k, n, 4 + n);
            triangle(k, 4 + n, 4 + k);
        }
        break;
    }
    }
    blend(c.a < 255);
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

const Painter::CachedText* Painter::text(const std::string& s, int pointSize, Align align, int maxWidth) {
    TextKey key{s, pointSize, align, maxWidth};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        CachedText entry;
        if (fontSize_ != pointSize && TTF_SetFontSize(font_.get(), pointSize) == 0) fontSize_ = pointSize;
        if (fontSize_ == pointSize) {
            TTF_SetFontWrappedAlign(font_.get(), wrappedAlign(align));
            // White glyphs, tinted when drawn; a wrap length of 0 breaks lines at '\n' only.
            constexpr SDL_Color kWhite{255, 255, 255, 255};
            SurfaceHandle surface(TTF_RenderUTF8_Blended_Wrapped(font_.get(), s.c_str(), kWhite, 0));
            // Too wide to be seen whole: broken at words rather than cut off at the edges.
            // Only then, as a wrapped text is as wide as its wrap length.
            if (surface && maxWidth > 0 && surface->w > maxWidth)
                surface.reset(TTF_RenderUTF8_Blended_Wrapped(font_.get(), s.c_str(), kWhite, maxWidth));
            if (surface) {
                entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
                entry.w = surface->w;
                entry.h = surface->h;
                if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            }
        }
        ++rasterised_;
        // A text that cannot be drawn is remembered too, so it is not tried again every frame.
        it = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.used = true;
    return it->second.texture ? &it->second : nullptr;
}

void Painter::drawText(const std::string& s, Vec2 anchor, float letterPixels, Color color, Align align,
                       int maxWidth) {
    if (!font_ || s.empty()) return;
    const int points = static_cast<int>(std::lround(letterPixels));
    if (points < 1 || points > 1000) return;
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    const CachedText* t = text(s, points, align, maxWidth);
    if (!t) return;
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = anchor.x - w / 2;
    if (align == Align::Left) x = anchor.x;
    if (align == Align::Right) x = anchor.x - w;
    const SDL_FRect dst{std::round(x), std::round(anchor.y - h / 2), w, h};
    SDL_SetTextureColorMod(t->texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture.get(), c.a);
    SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &dst);
}

void Painter::drawParticles(const Game& game) {
    std::vector<SDL_Vertex>& v = vertices_;
    std::vector<int>& idx = indices_;
    v.clear();
    idx.clear();
    bool translucent = false;
    for (Object* o : game.objects()) {
        const ParticleEffect* fx = o->particles();
        if (!fx || fx->live().empty() || o->destroyed() || !o->shown()) continue;
        const ParticleDef& def = fx->def();
        const float half = std::max(1.0f, def.size * pixelsPerUnit(game, o->space(), camera_)) / 2;
        for (const Particle& p : fx->live()) {
            const Vec2 c = o->space() == Space::World ? game.worldToScreen({p.position.x, p.position.y, 0}, camera_)
                                                      : game.viewToScreen(p.position);
            // Fades out over its life.
            Color col = def.color;
            if (def.lifetime > 0) col.a *= std::clamp(1 - p.age / def.lifetime, 0.0f, 1.0f);
            const SDL_Color sc = toSdl(col);
            translucent = translucent || sc.a < 255;
            const int base = static_cast<int>(v.size());
            v.push_back({{c.x - half, c.y - half}, sc, {0, 0}});
            v.push_back({{c.x + half, c.y - half}, sc, {0, 0}});
            v.push_back({{c.x + half, c.y + half}, sc, {0, 0}});
            v.push_back({{c.x - half, c.y + half}, sc, {0, 0}});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    // Every particle in one call: the software renderer pays per call, not per triangle.
    if (v.empty()) return;
    blend(translucent);
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Painter::drawAdvert(const HouseAds& ads, const Viewport& v) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The panel covers the whole window, bars included.
    blend(false);
    SDL_SetRenderDrawColor(renderer_, 28, 22, 52, 255);
    SDL_RenderClear(renderer_);
    const float unit = v.h / 10;
    auto at = [&](Vec2 view) { return viewPixel(v, view); };
    auto say = [&](const std::string& text, Vec2 view, float size, Color color) {
        drawText(text, at(view), size * unit, color, Align::Center, widestText(v));
    };
    const Color white{1, 1, 1, 1};
    say("Advertisement", {0, 4.1f}, 0.32f, {0.8f, 0.8f, 0.9f, 1});

    // The house advert shows the game itself: a cube turning among bombs.
    const float turn = static_cast<float>(ads.elapsedFrames()) * 1.5f;
    drawShape(Renderer{{ShapeKind::Rect, {1, 1}, {0.95f, 0.8f, 0.15f, 1}}}, at({0, 1.9f}), {1.6f * unit, 1.6f * unit},
              turn);
    drawShape(Renderer{{ShapeKind::Circle, {1, 1}, {0.9f, 0.2f, 0.2f, 1}}}, at({-2.6f, 1.4f}),
              {0.9f * unit, 0.9f * unit}, 0);
    drawShape(Renderer{{ShapeKind::Circle, {1, 1}, {0.2f, 0.8f, 0.3f, 1}}}, at({2.6f, 2.3f}),
              {0.7f * unit, 0.7f * unit}, 0);
    say("bombcube", {0, -0.2f}, 0.8f, white);
    say("Dodge the bombs. Beat the boss.", {0, -1.3f}, 0.32f, {0.85f, 0.85f, 0.95f, 1});

    if (const int left = ads.secondsLeft(); left > 0) {
        drawShape(Renderer{{ShapeKind::Frame, {1, 1}, white}}, at({0, -3.1f}), {1.3f * unit, 1.3f * unit}, 0);
        say(std::to_string(left), {0, -3.1f}, 0.55f, white);
    }
    if (const auto b = ads.button()) {
        const Vec2 c = at(b->centre);
        const float w = b->size.x * unit, h = b->size.y * unit;
        const Color fill = b->label == "Close" ? Color{0.2f, 0.6f, 0.35f, 1} : Color{0.35f, 0.35f, 0.45f, 1};
        fillRect(c.x - w / 2, c.y - h / 2, w, h, fill);
        say(b->label, b->centre, 0.42f, white);
    }
}

void Painter::endFrame() {
    std::erase_if(texts_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, t] : texts_) t.used = false;
}

}  // namespace host::sdl
