#include "host/sdl/painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "host/cues.h"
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
    makeTextures();
    if (fontFile.empty()) {
        fontError_ = "the font DejaVuSans.ttf was not found (it comes with fonts-dejavu-core)";
        return;
    }
    fontSize_ = 24;
    font_.reset(TTF_OpenFont(fontFile.c_str(), fontSize_));
    if (!font_) fontError_ = "the font " + fontFile + " cannot be read: " + TTF_GetError();
}

void Painter::clipTo(const SDL_Rect* r) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Clip;
        call.clipped = r != nullptr;
        if (r) call.clip = *r;
    }
    if (planning_) {
        planning_->clip(r);
        return;
    }
    SDL_RenderSetClipRect(renderer_, r);
}

void Painter::clearTo(SDL_Color c) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Clear;
        call.color = c;
    }
    if (planning_) {
        planning_->clearTo(c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Painter::rect(SDL_Color c, SDL_FRect r) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Rect;
        call.color = c;
        call.rect = r;
        call.blended = blending_;
    }
    if (planning_) {
        planning_->rect(c, r, blending_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void Painter::geometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* idx, int m) {
    if (!texture) {
        // Drawn in order with the ones gathered before: the same pixels, one call.
        // SDL's software renderer looks at the triangles two by two for
        // rectangles it can fill as such; a shape starts on an even triangle, as
        // it would alone, so that it pairs the same way.
        if ((shapeIndices_.size() / 3) % 2 == 1) flushShapes();
        const int base = static_cast<int>(shapeVertices_.size());
        shapeVertices_.insert(shapeVertices_.end(), v, v + n);
        if (idx)
            for (int k = 0; k < m; ++k) shapeIndices_.push_back(base + idx[k]);
        else
            for (int k = 0; k < n; ++k) shapeIndices_.push_back(base + k);
        return;
    }
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Geometry;
        call.texture = texture;
        call.blended = blending_;
        call.vertices.assign(v, v + n);
        if (idx) call.indices.assign(idx, idx + m);
        else
            for (int i = 0; i < n; ++i) call.indices.push_back(i);
    }
    if (planning_) {
        planning_->geometry(texture, v, n, idx, m, blending_);
        return;
    }
    SDL_RenderGeometry(renderer_, texture, v, n, idx, m);
}

void Painter::flushShapes() {
    if (shapeIndices_.empty()) return;
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Geometry;
        call.blended = blending_;
        call.vertices = shapeVertices_;
        call.indices = shapeIndices_;
    }
    if (planning_)
        planning_->geometry(nullptr, shapeVertices_.data(), static_cast<int>(shapeVertices_.size()),
                            shapeIndices_.data(), static_cast<int>(shapeIndices_.size()), blending_);
    else
        SDL_RenderGeometry(renderer_, nullptr, shapeVertices_.data(), static_cast<int>(shapeVertices_.size()),
                           shapeIndices_.data(), static_cast<int>(shapeIndices_.size()));
    shapeVertices_.clear();
    shapeIndices_.clear();
}

void Painter::copy(SDL_Texture* texture, SDL_FRect dst) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Copy;
        call.texture = texture;
        call.rect = dst;
        SDL_GetTextureColorMod(texture, &call.color.r, &call.color.g, &call.color.b);
        SDL_GetTextureAlphaMod(texture, &call.color.a);
        SDL_GetTextureBlendMode(texture, &call.textureBlend);
    }
    if (planning_) {
        planning_->copy(texture, dst);
        return;
    }
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void Painter::blend(bool on) {
    // The software renderer blends every pixel in blend mode, even opaque ones;
    // opaque shapes are copied, which costs a fraction of it.
    if (on == blending_) return;
    flushShapes();  // they were gathered under the old mode
    blending_ = on;
    SDL_SetRenderDrawBlendMode(renderer_, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void Painter::clear(const Viewport& v) {
    clipTo(nullptr);
    blend(false);
    const SDL_Rect view{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w), static_cast<int>(v.h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const bool bars = view.x > 0 || view.y > 0 || view.w < w || view.h < h;
    if (bars) {
        clearTo(kBars);
    }
    if (!bars) {
        clearTo(kGroundBottom);
    }
    drawGround(v);
    // Nothing of the arena spills into the bars.
    clipTo(&view);
}

void Painter::drawScene(Game& game) {
    const Viewport& view = game.input().viewport;
    clear(view);
    const int widest = widestText(view);
    const std::vector<Object*> order = drawOrder(game);
    camera_ = game.mainCamera();
    // Calm motion: the arena is drawn from where the camera rests, however
    // the game's own camera shakes.
    calm_ = game.feel().reduceMotion(game.prefs());
    drawnShift_ = calm_ && camera_ ? camera_->localPosition() - camera_->restPosition() : Vec3{};
    // World objects, then the bursts and particles, then the UI on top.
    drawArena(game, order);
    auto firstScreen = std::find_if(order.begin(), order.end(), [](Object* o) { return o->space() == Space::Screen; });
    // The first dialog: the arena dims behind it, and the UI it would cut
    // through (a tutorial page, a caption) is not drawn, so nothing reads
    // half hidden under it.
    auto dialog = std::find_if(firstScreen, order.end(),
                               [](Object* o) { return o->renderer() && o->renderer()->look() == Look::Dialog; });
    SDL_FRect cover{};
    if (dialog != order.end()) cover = screenBounds(game, **dialog, widest);
    for (auto it = firstScreen; it != order.end(); ++it) {
        if (it == dialog) {
            dim(view);
            // What the dialog will cover is not seen, so it runs into nothing.
            std::erase_if(drawn_, [&](const DrawnBox& b) {
                const SDL_FRect r{b.x, b.y, b.w, b.h};
                return SDL_HasIntersectionF(&r, &cover);
            });
        }
        if (it < dialog && dialog != order.end()) {
            const SDL_FRect b = screenBounds(game, **it, widest);
            if (SDL_HasIntersectionF(&b, &cover)) continue;
        }
        // A later dialog (the settings over the pause panel) hides what lies
        // under it just as well: that runs into nothing either.
        if (it > dialog && dialog != order.end() && (*it)->renderer() && (*it)->renderer()->look() == Look::Dialog) {
            const SDL_FRect over = screenBounds(game, **it, widest);
            std::erase_if(drawn_, [&](const DrawnBox& b) {
                const SDL_FRect r{b.x, b.y, b.w, b.h};
                return SDL_HasIntersectionF(&r, &over);
            });
        }
        drawObject(game, **it, widest);
    }
    // Calm motion: a lost heart's ring gives way to a short, slight dim of the view.
    if (const float hit = calm_ ? hitStrength(game) : 0; hit > 0.5f)
        fillRect(view.x, view.y, view.w, view.h, {0, 0, 0, 0.25f * (hit - 0.5f) * 2});
    clipTo(nullptr);  // and the shapes gathered last are drawn
}

void Painter::drawArena(Game& game, const std::vector<Object*>& order) {
    drawn_.clear();
    sparks_.clear();
    camera_ = game.mainCamera();
    const int widest = widestText(game.input().viewport);
    for (Object* o : order) {
        if (o->space() == Space::Screen) break;
        drawObject(game, *o, widest);
    }
    drawCueBursts(game);
    drawParticles(game);
}

void Painter::drawCovered(Game& game) {
    const Viewport& view = game.input().viewport;
    clear(view);
    drawArena(game, drawOrder(game));
    drawCover(view);
}

void Painter::note(const Game& game, const Object& o, DrawnBox::Kind kind, SDL_FRect r) {
    if (r.w <= 0 || r.h <= 0) return;
    DrawnBox& b = drawn_.emplace_back();
    b.kind = kind;
    b.name = o.name();
    const Object* first = &o;
    // The face of a button made of an area with pieces on it is that button.
    if (kind == DrawnBox::Kind::Button && !o.pointerArea())
        if (const Object* p = game.find(o.parent()); p && p->pointerArea()) first = p;
    for (const Object* p = first; p; p = game.find(p->parent())) b.lineage.push_back(p->id());
    b.x = r.x;
    b.y = r.y;
    b.w = r.w;
    b.h = r.h;
}

int Painter::wrapWidth(const TextElement& t, float unit, int maxTextWidth) {
    if (t.wrap() <= 0) return maxTextWidth;
    return std::min(maxTextWidth, std::max(1, static_cast<int>(t.wrap() * unit)));
}

std::optional<SDL_FRect> Painter::labelledButton(const Game& game, const Object& o) {
    auto rectOf = [&](Object& b) {
        const Renderer* r = b.renderer();
        const Space space = b.space();
        const Vec3 pos = b.position();
        const Vec2 c = space == Space::World ? game.worldToScreen(pos, camera_) : game.viewToScreen({pos.x, pos.y});
        const float unit = pixelsPerUnit(game, space, camera_);
        const Vec3 s = b.worldScale();
        const float w = std::abs(r->size().x * s.x * unit), h = std::abs(r->size().y * s.y * unit);
        return SDL_FRect{c.x - w / 2, c.y - h / 2, w, h};
    };
    auto isButton = [&](Object& b) {
        if (!b.renderer() || !b.shown() || b.destroyed()) return false;
        const Look look = b.renderer()->look();
        return look == Look::Button || look == Look::Tile;
    };
    for (Object* p = game.find(o.parent()); p; p = game.find(p->parent())) {
        if (isButton(*p)) return rectOf(*p);
        // A button made of an area with a face beside the text: the face.
        if (p->pointerArea() && !p->renderer())
            for (Object* face : game.objects())
                if (face != &o && face->parent() == p->ref() && isButton(*face)) return rectOf(*face);
    }
    return std::nullopt;
}

void Painter::fitInto(SDL_FRect box, const std::string& s, Align align, int maxWidth, Vec2& anchor, float& letters) {
    // A label stays on its button: moved in from the edges it would cross,
    // and smaller only when it is wider than the button.
    if (!font_ || s.empty()) return;
    const float margin = std::max(1.0f, 0.06f * std::min(box.w, box.h));
    const float roomW = box.w - 2 * margin, roomH = box.h - 2 * margin;
    if (roomW <= 0 || roomH <= 0) return;
    auto measure = [&](float px) -> Vec2 {
        const int points = static_cast<int>(std::lround(px));
        if (points < 1 || points > 1000) return {0, 0};
        const CachedText* t = text(s, points, align, maxWidth);
        return t ? Vec2{static_cast<float>(t->w), static_cast<float>(t->h)} : Vec2{0, 0};
    };
    Vec2 size = measure(letters);
    if (size.x <= 0) return;
    // Glyph boxes hold room above and below the letters; the width is what crowds.
    if (size.x > roomW) {
        letters *= roomW / size.x;
        size = measure(letters);
    }
    float left = anchor.x - size.x / 2;
    if (align == Align::Left) left = anchor.x;
    if (align == Align::Right) left = anchor.x - size.x;
    const float fixedLeft = std::clamp(left, box.x + margin, std::max(box.x + margin, box.x + box.w - margin - size.x));
    anchor.x += fixedLeft - left;
    const float top = anchor.y - size.y / 2;
    if (size.y <= box.h) anchor.y += std::clamp(top, box.y, box.y + box.h - size.y) - top;
}

SDL_FRect Painter::screenBounds(const Game& game, Object& o, int maxTextWidth) {
    const float unit = pixelsPerUnit(game, Space::Screen);
    const Vec3 p = o.position();
    const Vec2 c = game.viewToScreen({p.x, p.y});
    const Vec3 s = o.worldScale();
    float w = 0, h = 0;
    if (const Renderer* r = o.renderer()) {
        w = std::abs(r->size().x * s.x * unit);
        h = std::abs(r->size().y * s.y * unit);
    }
    if (const FillImage* f = o.fill()) {
        w = std::max(w, std::abs(f->size().x * s.x * unit));
        h = std::max(h, std::abs(f->size().y * s.y * unit));
    }
    if (const TextElement* t = o.text(); t && !t->text().empty()) {
        // As wide as a text may be drawn: a long one breaks into lines that wide.
        w = std::max(w, static_cast<float>(wrapWidth(*t, unit, maxTextWidth)));
        h = std::max(h, t->size() * std::abs(s.y) * unit * 1.2f);
    }
    return {c.x - w / 2, c.y - h / 2, w, h};
}

SDL_Color Painter::groundAt(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); };
    return {mix(kGroundTop.r, kGroundBottom.r), mix(kGroundTop.g, kGroundBottom.g), mix(kGroundTop.b, kGroundBottom.b),
            255};
}

namespace {

// A square texture of `side` pixels, white, with the alpha `alpha(dx, dy)`
// at each pixel (dx and dy from -1 to 1 across it).
template <class F>
TextureHandle alphaTexture(SDL_Renderer* r, int side, F alpha) {
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2 - 1;
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(std::clamp(alpha(dx, dy), 0.0f, 1.0f) * 255 + 0.5f);
        }
    TextureHandle t(SDL_CreateTextureFromSurface(r, s.get()));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color towardWhite(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A number from 0 to 1 that depends only on its inputs: the looks' own
// randomness, which never touches the game's.
float hashed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

void Painter::makeTextures() {
    // A soft disc: the glow around the cube and, small, each particle.
    glow_ = alphaTexture(renderer_, 64, [](float dx, float dy) {
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        return (1 - d) * (1 - d);
    });
    dot_ = alphaTexture(renderer_, 16, [](float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy);
        return std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
    });
    ground_.reset();
    groundW_ = groundH_ = 0;
    ++textureGeneration_;
}

void Painter::drawGround(const Viewport& v) {
    const int w = static_cast<int>(v.w), h = static_cast<int>(v.h);
    // Made once per view height, then copied: a gradient costs what a clear
    // costs. It changes only down the view, so one column of it, stretched
    // across, draws the same pixels as the whole (a phone's view has millions).
    if (!ground_ || groundW_ != w || groundH_ != h) {
        ground_.reset();
        ++textureGeneration_;
        SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 1, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (s) {
            for (int y = 0; y < h; ++y) {
                // The floor's shadow: the ground darkens a little more toward the bottom.
                const SDL_Color c = groundAt(static_cast<float>(y) / static_cast<float>(std::max(1, h - 1)));
                auto* px = static_cast<Uint8*>(s->pixels) + y * s->pitch;
                px[0] = c.r;
                px[1] = c.g;
                px[2] = c.b;
                px[3] = 255;
            }
            ground_.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
            if (ground_) {
                SDL_SetTextureBlendMode(ground_.get(), SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(ground_.get(), SDL_ScaleModeNearest);
            }
        }
        groundW_ = w;
        groundH_ = h;
    }
    const SDL_Rect dst{static_cast<int>(v.x), static_cast<int>(v.y), w, h};
    if (ground_) {
        copy(ground_.get(), {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                             static_cast<float>(dst.h)});
    } else {
        blend(false);
        rect(kGroundBottom, {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                             static_cast<float>(dst.h)});
    }
}

void Painter::drawObject(const Game& game, Object& o, int maxTextWidth) {
    const Space space = o.space();
    const float unit = pixelsPerUnit(game, space, camera_);
    const Vec3 p = o.position();
    const Vec2 centre = space == Space::World ? toScreen(game, p) : game.viewToScreen({p.x, p.y});
    const Vec3 s = o.worldScale();
    if (const Renderer* r = o.renderer()) {
        const Vec2 size{r->size().x * s.x * unit, r->size().y * s.y * unit};
        const float degrees = worldRotation(game, o);
        const Look look = r->look();
        if (look == Look::Plain)
            drawShape(*r, centre, size, degrees);
        else
            drawLook(game, o, look, centre, size, degrees, unit);
        const float w = std::abs(size.x), h = std::abs(size.y);
        if ((look == Look::Button || look == Look::Tile) && r->color().a > 0)
            note(game, o, DrawnBox::Kind::Button, {centre.x - w / 2, centre.y - h / 2, w, h});
        // Sparks under an opaque panel are hidden by it: no text on it needs a plate for them.
        if (look == Look::Panel || look == Look::Dialog || look == Look::Button)
            std::erase_if(sparks_, [&](const SDL_FPoint& q) {
                return std::abs(q.x - centre.x) <= w / 2 && std::abs(q.y - centre.y) <= h / 2;
            });
    }
    if (const FillImage* f = o.fill()) {
        const float w = std::abs(f->size().x * s.x * unit), h = std::abs(f->size().y * s.y * unit);
        // The empty part of a bar shows as a dark track, so the bar reads as draining.
        roundedRect(centre, {w, h}, h / 2, {0, 0, 0, 0.45f});
        if (f->fill() > 0) {
            const float fw = w * f->fill();
            roundedRect({centre.x - w / 2 + fw / 2, centre.y}, {fw, h}, std::min(h, fw) / 2, f->color());
        }
        note(game, o, DrawnBox::Kind::Bar, {centre.x - w / 2, centre.y - h / 2, w, h});
    }
    if (const TextElement* t = o.text()) {
        const Viewport& v = game.input().viewport;
        // Nothing smaller than a thirtieth of the view's height.
        float letters = std::max(t->size() * std::abs(s.y) * unit, v.h / 30);
        if (t->pops()) {
            // The score pops when it changes.
            auto& [last, when] = seenTexts_[o.id()];
            if (last != t->text()) {
                if (!last.empty()) when = game.frameCount();
                last = t->text();
            }
            const std::uint64_t age = game.frameCount() - when;
            if (when != 0 && age < 12) {
                letters *= 1 + 0.3f * (1 - static_cast<float>(age) / 12);
                readClock_ = true;
            }
        }
        const int widest = wrapWidth(*t, unit, maxTextWidth);
        Vec2 at = centre;
        const auto button = labelledButton(game, o);
        if (button)
            fitInto(*button, t->text(), t->align(), widest, at, letters);
        else
            backText(t->text(), at, letters, t->color().a, t->align(), widest);
        note(game, o, DrawnBox::Kind::Text, drawText(t->text(), at, letters, t->color(), t->align(), widest));
    }
}

void Painter::drawLook(const Game& game, Object& o, Look look, Vec2 centre, Vec2 size, float degrees, float unit) {
    const Renderer& r = *o.renderer();
    const Color c = r.color();
    if (c.a <= 0) return;
    const float w = std::abs(size.x), h = std::abs(size.y);
    switch (look) {
    case Look::Cube: {
        glowAt(centre, std::max(w, h) * 1.15f, withAlpha(c, 0.55f * c.a));
        // Its shadow on the ground below.
        fillPolygon({centre.x, centre.y + h * 0.5f}, [&] {
            std::vector<Vec2> e;
            for (int i = 0; i < 20; ++i) {
                const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 20;
                e.push_back({w * 0.6f * std::cos(a), h * 0.09f * std::sin(a)});
            }
            return e;
        }(), {0, 0, 0, 0.35f * c.a});
        const float radius = std::min(w, h) / 6;
        roundedRect(centre, {w, h}, radius, scaled(c, 0.75f), degrees);
        roundedRect(centre, {w * 0.86f, h * 0.86f}, radius * 0.8f, c, degrees);
        // A light band along its top.
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vec2 up{-std::sin(a) * h * 0.26f, -std::cos(a) * h * 0.26f};
        roundedRect({centre.x + up.x, centre.y + up.y}, {w * 0.7f, h * 0.16f}, h * 0.08f,
                    withAlpha({1, 1, 1, 1}, 0.35f * c.a), degrees);
        break;
    }
    case Look::Bomb:
    case Look::MedicBomb:
    case Look::MoneyBomb:
    case Look::BarrierBomb:
    case Look::TimeBomb: {
        const float radius = std::max(w, h) / 2;
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cosA = std::cos(a), sinA = std::sin(a);
        auto at = [&](Vec2 local) {
            const SDL_FPoint q = place(centre, local, cosA, sinA);
            return Vec2{q.x, q.y};
        };
        // The fuse and its spark, then the body over the fuse's foot.
        fillPolygon(at({radius * 0.1f, radius * 1.05f}), {{-radius * 0.12f, -radius * 0.3f}, {radius * 0.12f, -radius * 0.3f},
                                                          {radius * 0.12f, radius * 0.3f}, {-radius * 0.12f, radius * 0.3f}},
                    {0.25f, 0.22f, 0.2f, c.a}, degrees - 15);
        const float flicker = 0.7f + 0.3f * hashed(o.id(), flickerStep(game));
        flickerRead_ = true;
        const Vec2 spark = at({radius * 0.28f, radius * 1.38f});
        glowAt(spark, radius * 0.75f * flicker, {1, 0.75f, 0.2f, 0.9f * c.a});
        disc(spark, radius * 0.16f * flicker, {1, 0.97f, 0.8f, c.a});
        disc(centre, radius, scaled(c, 0.6f));
        disc(centre, radius * 0.86f, c);
        disc(at({-radius * 0.3f, radius * 0.3f}), radius * 0.24f, {1, 1, 1, 0.35f * c.a});
        // The kind's mark, so that the colour is not the only clue.
        const Color white{1, 1, 1, c.a};
        if (look == Look::MedicBomb) {
            fillPolygon(centre, {{-radius * 0.5f, -radius * 0.14f}, {radius * 0.5f, -radius * 0.14f},
                                 {radius * 0.5f, radius * 0.14f}, {-radius * 0.5f, radius * 0.14f}}, white, degrees);
            fillPolygon(centre, {{-radius * 0.14f, -radius * 0.5f}, {radius * 0.14f, -radius * 0.5f},
                                 {radius * 0.14f, radius * 0.5f}, {-radius * 0.14f, radius * 0.5f}}, white, degrees);
        } else if (look == Look::MoneyBomb) {
            drawText("$", centre, radius * 1.35f, {0.35f, 0.22f, 0, c.a}, Align::Center, 0);
        } else if (look == Look::BarrierBomb) {
            fillPolygon(centre, {{-radius * 0.45f, radius * 0.45f}, {radius * 0.45f, radius * 0.45f},
                                 {radius * 0.42f, -radius * 0.05f}, {0, -radius * 0.55f}, {-radius * 0.42f, -radius * 0.05f}},
                        white, degrees);
            fillPolygon(centre, {{-radius * 0.28f, radius * 0.3f}, {radius * 0.28f, radius * 0.3f},
                                 {radius * 0.26f, -radius * 0.02f}, {0, -radius * 0.35f}, {-radius * 0.26f, -radius * 0.02f}},
                        scaled(c, 0.85f), degrees);
        } else if (look == Look::TimeBomb) {
            ring(centre, radius * 0.55f, radius * 0.42f, white);
            fillPolygon(centre, {{-radius * 0.05f, 0}, {radius * 0.05f, 0}, {radius * 0.05f, radius * 0.38f},
                                 {-radius * 0.05f, radius * 0.38f}}, white, degrees);
            fillPolygon(centre, {{0, -radius * 0.05f}, {radius * 0.3f, -radius * 0.05f}, {radius * 0.3f, radius * 0.05f},
                                 {0, radius * 0.05f}}, white, degrees);
        }
        break;
    }
    case Look::Boss: {
        glowAt(centre, std::max(w, h) * 1.0f, withAlpha(c, 0.45f * c.a));
        const float radius = std::min(w, h) / 7;
        roundedRect(centre, {w, h}, radius, scaled(c, 0.7f), degrees);
        roundedRect(centre, {w * 0.9f, h * 0.9f}, radius * 0.8f, c, degrees);
        // Two narrow eyes under a frown: it is the enemy.
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cosA = std::cos(a), sinA = std::sin(a);
        for (float side : {-1.0f, 1.0f}) {
            const SDL_FPoint e = place(centre, {side * w * 0.2f, h * 0.1f}, cosA, sinA);
            fillPolygon({e.x, e.y}, {{-w * 0.11f, h * 0.06f * side}, {w * 0.11f, -h * 0.06f * side},
                                     {w * 0.11f, -h * 0.13f}, {-w * 0.11f, -h * 0.13f}},
                        {0.15f, 0.05f, 0.05f, c.a}, degrees);
        }
        break;
    }
    case Look::Tile: {
        const bool held = game.heldObject() == o.id();
        const float radius = std::min(w, h) * 0.12f;
        roundedRect({centre.x, centre.y + std::max(2.0f, h * 0.03f)}, {w, h}, radius, {0, 0, 0, 0.35f * c.a}, degrees);
        const Color face = held ? scaled(c, 0.8f) : c;
        roundedRect(centre, {w, h}, radius, scaled(face, 0.8f), degrees);
        roundedRect(centre, {w * 0.94f, h * 0.94f}, radius * 0.85f, face, degrees);
        break;
    }
    case Look::Heart:
        // The row dims for a moment when a heart is lost.
        heart(centre, {w * 1.1f, h * 1.1f}, scaled(c, 1 - 0.6f * hitStrength(game)));
        heart({centre.x - w * 0.16f, centre.y - h * 0.12f}, {w * 0.3f, h * 0.25f}, {1, 1, 1, 0.35f * c.a});
        break;
    case Look::HeartSlot: {
        const float t = std::max(1.5f, 0.08f * std::min(w, h));
        roundedRect(centre, {w, h}, std::min(w, h) / 4, scaled(c, 1 - 0.6f * hitStrength(game)));
        roundedRect(centre, {w - 2 * t, h - 2 * t}, std::min(w, h) / 4 - t, {0.12f, 0.13f, 0.2f, 1});
        break;
    }
    case Look::HeartPanel:
        roundedRect(centre, {w, h}, std::min(w, h) / 3, withAlpha(scaled(c, 1 - 0.6f * hitStrength(game)), 1));
        break;
    case Look::Button: {
        const bool held = game.heldObject() == o.id() || (game.heldObject() != 0 && game.heldObject() == o.parent().id);
        const float radius = std::min(w, h) * 0.22f;
        const float drop = std::max(2.0f, h * 0.08f);
        const Color face = held ? scaled(c, 0.72f) : c;
        const float sink = held ? drop * 0.7f : 0;
        roundedRect({centre.x, centre.y + drop}, {w, h}, radius, {0, 0, 0, 0.4f * c.a}, degrees);
        roundedRect({centre.x, centre.y + sink}, {w, h}, radius, face, degrees);
        // Light on its top part: it reads as raised (a press flattens it).
        if (!held)
            roundedRect({centre.x, centre.y - h * 0.3f}, {w * 0.9f, h * 0.22f}, h * 0.1f,
                        withAlpha(towardWhite(c, 1), 0.12f * c.a), degrees);
        break;
    }
    case Look::Panel:
    case Look::Dialog: {
        const float radius = std::min({w, h, 1.2f * unit}) * 0.25f;
        roundedRect(centre, {w, h}, radius, withAlpha(towardWhite(c, 0.15f), 1), degrees);
        const float rim = std::max(1.5f, unit * 0.05f);
        roundedRect(centre, {w - 2 * rim, h - 2 * rim}, std::max(0.0f, radius - rim), withAlpha(c, 1), degrees);
        break;
    }
    case Look::Floor: {
        // A lit top edge, and below it the floor in shade: it reads as a ledge.
        const float top = centre.y - h / 2;
        const float edge = std::min(h, std::max(2.0f, 0.07f * unit)), lit = std::min(h, 0.55f * unit);
        fillRect(centre.x - w / 2, top, w, h, c);
        fillRect(centre.x - w / 2, top, w, edge, towardWhite(c, 0.35f));
        if (h > lit) fillRect(centre.x - w / 2, top + lit, w, h - lit, withAlpha({0, 0, 0, 1}, 0.18f * c.a));
        break;
    }
    case Look::Shield: {
        // A bubble of light around the cube, with a bright rim and a gleam:
        // it reads as a shield, not as a box. Its alpha is the barrier's fade.
        const Color tint{0.4f, 0.72f, 1, 1};
        const float radius = std::max(w, h) * 0.62f;
        const float k = std::min(1.0f, 1.8f * c.a);
        glowAt(centre, radius * 1.3f, withAlpha(tint, 0.5f * k));
        disc(centre, radius, withAlpha(tint, 0.22f * k));
        ring(centre, radius, radius * 0.88f, withAlpha(towardWhite(tint, 0.25f), k));
        const float a = std::numbers::pi_v<float> / 4;
        disc({centre.x - radius * 0.5f * std::cos(a), centre.y - radius * 0.5f * std::sin(a)}, radius * 0.14f,
             withAlpha({1, 1, 1, 1}, 0.7f * k));
        break;
    }
    case Look::Plain: break;
    }
}

std::uint64_t Painter::flickerStep(const Game& game) {
    // Twenty flickers a second of game time: the spark stands still while time does (the pause panel).
    return static_cast<std::uint64_t>(std::max(0.0, game.gameTime()) * 20);
}

void Painter::dim(const Viewport& v) {
    fillRect(v.x, v.y, v.w, v.h, {0, 0, 0, 0.55f});
}

void Painter::fillPolygon(Vec2 centre, const std::vector<Vec2>& outline, Color color, float degrees) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || outline.size() < 3) return;
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(a), sinA = std::sin(a);
    vertices_.clear();
    indices_.clear();
    vertices_.push_back({{centre.x, centre.y}, c, {0, 0}});
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        // Outlines are given y up, as place() takes them.
        vertices_.push_back({place(centre, outline[i], cosA, sinA), c, {0, 0}});
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    blend(c.a < 255);
    geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::roundedRect(Vec2 centre, Vec2 size, float radius, Color color, float degrees) {
    const float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
    if (hw <= 0 || hh <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    if (radius < 1 && std::fmod(degrees, 360.0f) == 0) {
        fillRect(centre.x - hw, centre.y - hh, 2 * hw, 2 * hh, color);
        return;
    }
    std::vector<Vec2> outline;
    outline.reserve(28);
    constexpr int kSteps = 6;
    const Vec2 corners[4] = {{hw - radius, hh - radius}, {-hw + radius, hh - radius}, {-hw + radius, -hh + radius},
                             {hw - radius, -hh + radius}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kSteps; ++i) {
            const float t = (static_cast<float>(k) + static_cast<float>(i) / kSteps) * std::numbers::pi_v<float> / 2;
            outline.push_back({corners[k].x + radius * std::cos(t), corners[k].y + radius * std::sin(t)});
        }
    fillPolygon(centre, outline, color, degrees);
}

const std::vector<Vec2>& Painter::unitCircle(int n) {
    std::vector<Vec2>& table = unitCircles_[static_cast<std::size_t>(std::clamp(n, 0, kMostCorners))];
    if (table.empty())
        for (int i = 0; i < n; ++i) {
            const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            table.push_back({std::cos(t), std::sin(t)});
        }
    return table;
}

void Painter::disc(Vec2 centre, float radius, Color color) {
    const int n = std::clamp(static_cast<int>(radius * 0.6f), 12, 64);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<std::size_t>(n));
    for (const Vec2& u : unitCircle(n)) outline.push_back({radius * u.x, radius * u.y});
    fillPolygon(centre, outline, color);
}

void Painter::ring(Vec2 centre, float outer, float inner, Color color) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || outer <= inner) return;
    const int n = std::clamp(static_cast<int>(outer * 0.6f), 16, 96);
    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < n; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        vertices_.push_back({{centre.x + outer * std::cos(t), centre.y + outer * std::sin(t)}, c, {0, 0}});
        vertices_.push_back({{centre.x + inner * std::cos(t), centre.y + inner * std::sin(t)}, c, {0, 0}});
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    blend(c.a < 255);
    geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::heart(Vec2 centre, Vec2 size, Color color) {
    // The classic heart curve, 32 wide and about 30 high around its middle.
    std::vector<Vec2> outline;
    constexpr int kSteps = 40;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t) + 2;
        outline.push_back({x / 34 * size.x, y / 32 * size.y});
    }
    fillPolygon(centre, outline, color);
}

void Painter::glowAt(Vec2 centre, float radius, Color color) {
    if (!glow_ || radius <= 0) return;
    const SDL_Color c = toSdl(color);
    SDL_SetTextureColorMod(glow_.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(glow_.get(), c.a);
    SDL_SetTextureBlendMode(glow_.get(), SDL_BLENDMODE_ADD);
    const SDL_FRect dst{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
    copy(glow_.get(), dst);
}

namespace {
// What a cue looks like: its colour, how many sparks, how fast, how long (frames).
struct Burst {
    const char* cue;
    Color color;
    int sparks;
    float speed;  // world units a second
    int frames;
    bool ring;
};
constexpr Burst kBursts[] = {
    {"landing", {1, 0.35f, 0.25f, 1}, 14, 3.5f, 30, false},
    {"drop", {0.7f, 0.72f, 0.8f, 1}, 8, 1.5f, 24, false},
    // White, not the red walls' red: a hit is not the deadly wall.
    {"hit", {1, 1, 1, 1}, 18, 4.5f, 36, true},
    {"heal", {0.3f, 1, 0.45f, 1}, 20, 3, 40, true},
    {"money", {1, 0.85f, 0.2f, 1}, 24, 4, 40, false},
    {"purchase", {1, 0.85f, 0.2f, 1}, 24, 4, 40, false},
    {"barrier", {0.35f, 0.65f, 1, 1}, 18, 3, 40, true},
    {"slowtime", {0.75f, 0.45f, 1, 1}, 18, 2.5f, 50, true},
    {"complete", {1, 0.85f, 0.3f, 1}, 30, 5, 60, true},
    {"bossHit", {1, 0.6f, 0.2f, 1}, 16, 4, 30, true},
    {"bossWin", {1, 0.85f, 0.3f, 1}, 40, 6, 80, true},
};
}  // namespace

void Painter::drawCueBursts(const Game& game) {
    // Drawn from the cues alone, by their age: no state of their own, and the
    // same picture in a screenshot as in the window.
    const std::uint64_t now = game.frameCount();
    const float unit = pixelsPerUnit(game, Space::World, camera_);
    dots_.clear();
    dotIndices_.clear();
    for (const Cue& cue : game.cues().recent()) {
        const Burst* b = nullptr;
        for (const Burst& k : kBursts)
            if (cue.name == k.cue) b = &k;
        if (!b || cue.frame > now) continue;
        const float age = static_cast<float>(now - cue.frame);
        if (age >= static_cast<float>(b->frames)) continue;
        readClock_ = true;
        const float life = age / static_cast<float>(b->frames);
        const float t = age / 60;
        const std::uint64_t seed = cue.frame * 1000003u + static_cast<std::uint64_t>(std::abs(cue.at.x) * 1000) * 7919u +
                                   static_cast<std::uint64_t>(std::abs(cue.at.y) * 1000);
        if (b->ring && !(calm_ && cue.name == "hit")) {
            const Vec2 c = toScreen(game, cue.at);
            const float r = (0.3f + 1.6f * life) * unit;
            // A hit's ring is bold, so it reads at the cube among the sparks.
            ring(c, r, r * (cue.name == "hit" ? 0.7f : 0.85f), withAlpha(b->color, 0.8f * (1 - life)));
        }
        const SDL_Color col = toSdl(withAlpha(b->color, 1 - life * life));
        for (int i = 0; i < b->sparks; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * hashed(seed, static_cast<std::uint64_t>(i) * 2);
            const float speed = b->speed * (0.4f + 0.6f * hashed(seed, static_cast<std::uint64_t>(i) * 2 + 1));
            // Landings spray upward; catches burst all round.
            const float vy = cue.name == "landing" || cue.name == "drop" ? std::abs(std::sin(angle)) : std::sin(angle);
            const Vec3 p{cue.at.x + std::cos(angle) * speed * t, cue.at.y + vy * speed * t - 4.9f * t * t, 0};
            const Vec2 s = toScreen(game, p);
            sparks_.push_back({s.x, s.y});
            const float half = std::max(2.0f, unit * 0.09f * (1 - 0.5f * life));
            const int base = static_cast<int>(dots_.size());
            dots_.push_back({{s.x - half, s.y - half}, col, {0, 0}});
            dots_.push_back({{s.x + half, s.y - half}, col, {1, 0}});
            dots_.push_back({{s.x + half, s.y + half}, col, {1, 1}});
            dots_.push_back({{s.x - half, s.y + half}, col, {0, 1}});
            dotIndices_.insert(dotIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    if (dots_.empty() || !dot_) return;
    SDL_SetTextureColorMod(dot_.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(dot_.get(), 255);
    geometry(dot_.get(), dots_.data(), static_cast<int>(dots_.size()), dotIndices_.data(),
                       static_cast<int>(dotIndices_.size()));
}

Vec2 Painter::toScreen(const Game& game, Vec3 world) const {
    // A world point shifted with the camera's shake lands where the still camera would show it.
    return game.worldToScreen({world.x + drawnShift_.x, world.y + drawnShift_.y, world.z}, camera_);
}

float Painter::hitStrength(const Game& game) {
    // From 1 at a lost heart to 0 half a second later.
    constexpr float kFrames = 30;
    float strength = 0;
    for (const Cue& cue : game.cues().recent()) {
        if (cue.name != "hit" || cue.frame > game.frameCount()) continue;
        const float age = static_cast<float>(game.frameCount() - cue.frame);
        if (age < kFrames) strength = std::max(strength, 1 - age / kFrames);
    }
    // A picture that fades by the clock may change while the scene does not.
    if (strength > 0) readClock_ = true;
    return strength;
}

void Painter::fillRect(float x, float y, float w, float h, Color color) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || w <= 0 || h <= 0) return;
    blend(c.a < 255);
    rect(c, {x, y, w, h});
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
        const int n = std::clamp(static_cast<int>(radius * 0.6f), 16, kMostCorners);
        vertex({0, 0});
        const std::vector<Vec2>& unit = unitCircle(n);
        for (int i = 0; i < n; ++i) {
            vertex({hw * unit[static_cast<std::size_t>(i)].x, hh * unit[static_cast<std::size_t>(i)].y});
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
    geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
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

void Painter::backText(const std::string& s, Vec2 anchor, float letterPixels, float alpha, Align align, int maxWidth) {
    // A text that floats over the arena gets a dark edge, so that it reads
    // over a bomb of its own colour; over a burst, a dark plate as well, so
    // that the amount reads and the burst around it still shows.
    if (!font_ || s.empty() || alpha <= 0) return;
    const int points = static_cast<int>(std::lround(letterPixels));
    if (points < 1 || points > 1000) return;
    const CachedText* t = text(s, points, align, maxWidth);
    if (!t) return;
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = anchor.x - w / 2;
    if (align == Align::Left) x = anchor.x;
    if (align == Align::Right) x = anchor.x - w;
    const float pad = h * 0.2f;
    const SDL_FRect plate{x - pad, anchor.y - h / 2, w + 2 * pad, h};
    const bool overSparks = std::any_of(sparks_.begin(), sparks_.end(), [&](const SDL_FPoint& p) {
        return p.x >= plate.x && p.x <= plate.x + plate.w && p.y >= plate.y && p.y <= plate.y + plate.h;
    });
    if (overSparks)
        roundedRect({plate.x + plate.w / 2, plate.y + plate.h / 2}, {plate.w, plate.h}, h * 0.3f,
                    {0.04f, 0.05f, 0.1f, 0.8f * alpha});
    const float d = std::max(1.0f, std::round(letterPixels / 16));
    const Color edge{0.02f, 0.03f, 0.08f, 0.75f * alpha};
    for (const Vec2 off : {Vec2{-d, 0}, Vec2{d, 0}, Vec2{0, -d}, Vec2{0, d}})
        drawText(s, {anchor.x + off.x, anchor.y + off.y}, letterPixels, edge, align, maxWidth);
}

SDL_FRect Painter::drawText(const std::string& s, Vec2 anchor, float letterPixels, Color color, Align align,
                            int maxWidth) {
    if (!font_ || s.empty()) return {};
    const int points = static_cast<int>(std::lround(letterPixels));
    if (points < 1 || points > 1000) return {};
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return {};
    const CachedText* t = text(s, points, align, maxWidth);
    if (!t) return {};
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = anchor.x - w / 2;
    if (align == Align::Left) x = anchor.x;
    if (align == Align::Right) x = anchor.x - w;
    const SDL_FRect dst{std::round(x), std::round(anchor.y - h / 2), w, h};
    SDL_SetTextureColorMod(t->texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture.get(), c.a);
    copy(t->texture.get(), dst);
    return dst;
}

void Painter::drawParticles(const Game& game) {
    std::vector<SDL_Vertex>& v = dots_;
    std::vector<int>& idx = dotIndices_;
    v.clear();
    idx.clear();
    for (Object* o : game.objects()) {
        const ParticleEffect* fx = o->particles();
        if (!fx || fx->live().empty() || o->destroyed() || !o->shown()) continue;
        const ParticleDef& def = fx->def();
        // Soft round dots read as sparks where squares read as noise; a little larger to make up for the soft edge.
        const float half = std::max(1.5f, def.size * 1.6f * pixelsPerUnit(game, o->space(), camera_)) / 2;
        for (const Particle& p : fx->live()) {
            const Vec2 c = o->space() == Space::World ? toScreen(game, {p.position.x, p.position.y, 0})
                                                      : game.viewToScreen(p.position);
            // Fades out over its life.
            Color col = def.color;
            if (def.lifetime > 0) col.a *= std::clamp(1 - p.age / def.lifetime, 0.0f, 1.0f);
            const SDL_Color sc = toSdl(col);
            if (sc.a > 40) sparks_.push_back({c.x, c.y});
            const int base = static_cast<int>(v.size());
            v.push_back({{c.x - half, c.y - half}, sc, {0, 0}});
            v.push_back({{c.x + half, c.y - half}, sc, {1, 0}});
            v.push_back({{c.x + half, c.y + half}, sc, {1, 1}});
            v.push_back({{c.x - half, c.y + half}, sc, {0, 1}});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    // Every particle in one call: the software renderer pays per call, not per triangle.
    if (v.empty()) return;
    if (dot_) {
        SDL_SetTextureColorMod(dot_.get(), 255, 255, 255);
        SDL_SetTextureAlphaMod(dot_.get(), 255);
    }
    geometry(dot_.get(), v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Painter::drawAdvert(const HouseAds& ads, const Viewport& v) {
    drawn_.clear();
    clipTo(nullptr);
    // The panel covers the whole window, bars included.
    blend(false);
    clearTo({28, 22, 52, 255});
    const float unit = v.h / 10;
    auto at = [&](Vec2 view) { return viewPixel(v, view); };
    auto say = [&](const std::string& text, Vec2 view, float size, Color color) {
        drawText(text, at(view), size * unit, color, Align::Center, widestText(v));
    };
    const Color white{1, 1, 1, 1};
    say("Advertisement", {0, 4.1f}, 0.34f, {0.8f, 0.8f, 0.9f, 1});

    // The house advert shows the game itself: a cube turning among bombs.
    const float turn = static_cast<float>(ads.elapsedFrames()) * 1.5f;
    readClock_ = true;
    drawShape(Renderer{{ShapeKind::Rect, {1, 1}, {0.95f, 0.8f, 0.15f, 1}}}, at({0, 1.9f}), {1.6f * unit, 1.6f * unit},
              turn);
    drawShape(Renderer{{ShapeKind::Circle, {1, 1}, {0.9f, 0.2f, 0.2f, 1}}}, at({-2.6f, 1.4f}),
              {0.9f * unit, 0.9f * unit}, 0);
    drawShape(Renderer{{ShapeKind::Circle, {1, 1}, {0.2f, 0.8f, 0.3f, 1}}}, at({2.6f, 2.3f}),
              {0.7f * unit, 0.7f * unit}, 0);
    say("bombcube", {0, -0.2f}, 0.8f, white);
    say("Dodge the bombs. Beat the boss.", {0, -1.3f}, 0.34f, {0.85f, 0.85f, 0.95f, 1});

    if (const int left = ads.secondsLeft(); left > 0) {
        drawShape(Renderer{{ShapeKind::Frame, {1, 1}, white}}, at({0, -3.1f}), {1.3f * unit, 1.3f * unit}, 0);
        say(std::to_string(left), {0, -3.1f}, 0.55f, white);
    }
    if (const auto b = ads.button()) {
        const Vec2 c = at(b->centre);
        const float w = b->size.x * unit, h = b->size.y * unit;
        const Color fill = b->label == "Close" ? Color{0.2f, 0.6f, 0.35f, 1} : Color{0.35f, 0.35f, 0.45f, 1};
        roundedRect({c.x, c.y + h * 0.08f}, {w, h}, h * 0.22f, {0, 0, 0, 0.4f});
        roundedRect(c, {w, h}, h * 0.22f, fill);
        say(b->label, b->centre, 0.42f, white);
    }
    flushShapes();
}

void Painter::drawCover(const Viewport& v) {
    clipTo(nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    fillRect(0, 0, static_cast<float>(w), static_cast<float>(h), {0.02f, 0.02f, 0.05f, 0.72f});
    const SDL_FRect at =
        drawText("Tap to go on", viewPixel(v, {0, 0}), 0.8f * v.h / 10, {1, 1, 1, 1}, Align::Center, widestText(v));
    if (at.w > 0) {
        DrawnBox& b = drawn_.emplace_back();
        b.name = "the cover's text";
        b.x = at.x;
        b.y = at.y;
        b.w = at.w;
        b.h = at.h;
    }
    flushShapes();
}

void Painter::endFrame() {
    flushShapes();
    std::erase_if(texts_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, t] : texts_) t.used = false;
}

}  // namespace host::sdl
