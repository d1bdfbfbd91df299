#include "host/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/game.h"
#include "host/render.h"

namespace host::sdl {

namespace {

// Adds the object's own rotation to that of its parents, up to the first parent the game does not
// find. The parent chain must not loop, or this would not end.
float worldRotation(const Game& game, const Object& o) {
    float degrees = 0;
    for (const Object* p = &o; p; p = game.find(p->parent())) degrees += p->rotation();
    return degrees;
}

}  // namespace

std::vector<Object*> drawOrder(const Game& game) {
    const std::vector<Object*> all = game.objects();
    std::vector<std::pair<float, Object*>> world;
    std::vector<Object*> screen;
    world.reserve(all.size());
    for (Object* o : all) {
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

// Measures the distance in pixels between two points one unit apart in height. The absolute value
// is needed because pixel y grows downward while units grow upward. The camera matters for world
// space alone.
float pixelsPerUnit(const Game& game, Space space, const Object* camera) {
    if (space == Space::World)
        return std::abs(game.worldToScreen({0, 1, 0}, camera).y - game.worldToScreen({0, 0, 0}, camera).y);
    return std::abs(game.viewToScreen({0, 1}).y - game.viewToScreen({0, 0}).y);
}

Painter::Painter(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer), prim_(renderer), texts_(renderer, prim_, fontFile) {}

void Painter::clear(const Viewport& v) {
    prim_.clipTo(nullptr);
    prim_.blend(false);
    const SDL_Rect view{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w), static_cast<int>(v.h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const bool bars = view.x > 0 || view.y > 0 || view.w < w || view.h < h;
    if (bars) {
        prim_.clearTo(kBars);
    }
    if (!bars) {
        prim_.clearTo(kGroundBottom);
    }
    prim_.drawGround(v, groundAt, kGroundBottom);
    // Nothing of the arena spills into the bars.
    prim_.clipTo(&view);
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
        prim_.fillRect(view.x, view.y, view.w, view.h, {0, 0, 0, 0.25f * (hit - 0.5f) * 2});
    prim_.clipTo(nullptr);  // and the shapes gathered last are drawn
      }

      void Painter::drawArena(Game& game, const std::vector<Object*>& order) {
    spareBoxes_.clear();  // as many as the last frame drew, no more
    for (DrawnBox& b : drawn_) spareBoxes_.push_back(std::move(b));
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
    // The last frame's boxes lend their room to this frame's: no allocation a box.
    if (spareBoxes_.empty()) spareBoxes_.emplace_back();
    DrawnBox& b = drawn_.emplace_back(std::move(spareBoxes_.back()));
    spareBoxes_.pop_back();
    b.kind = kind;
    b.name = o.name();
    b.lineage.clear();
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
    if (!texts_.hasFont() || s.empty()) return;
    const float margin = std::max(1.0f, 0.06f * std::min(box.w, box.h));
    const float roomW = box.w - 2 * margin, roomH = box.h - 2 * margin;
    if (roomW <= 0 || roomH <= 0) return;
    auto measure = [&](float px) -> Vec2 {
        const int points = static_cast<int>(std::lround(px));
        if (points < 1 || points > 1000) return {0, 0};
        const Texts::Cached* t = texts_.get(s, points, align, maxWidth);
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

// Gives the ground's colour at a height, from 0 at the top to 1 at the bottom; values beyond are
// clamped.
SDL_Color Painter::groundAt(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The subtraction is done in int, so a channel may also fall: from 40 to 20 at t = 0.5 gives
    // 30.
    auto mix = [t](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); };
    return {mix(kGroundTop.r, kGroundBottom.r), mix(kGroundTop.g, kGroundBottom.g), mix(kGroundTop.b, kGroundBottom.b),
            255};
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
            prim_.drawShape(*r, centre, size, degrees);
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
        prim_.roundedRect(centre, {w, h}, h / 2, {0, 0, 0, 0.45f});
        if (f->fill() > 0) {
            const float fw = w * f->fill();
            prim_.roundedRect({centre.x - w / 2 + fw / 2, centre.y}, {fw, h}, std::min(h, fw) / 2, f->color());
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
        note(game, o, DrawnBox::Kind::Text, texts_.draw(t->text(), at, letters, t->color(), t->align(), widest));
    }
}

Vec2 Painter::toScreen(const Game& game, Vec3 world) const {
    // A world point shifted with the camera's shake lands where the still camera would show it.
    return game.worldToScreen({world.x + drawnShift_.x, world.y + drawnShift_.y, world.z}, camera_);
}

void Painter::backText(const std::string& s, Vec2 anchor, float letterPixels, float alpha, Align align, int maxWidth) {
    // A text that floats over the arena gets a dark edge, so that it reads
    // over a bomb of its own colour; over a burst, a dark plate as well, so
    // that the amount reads and the burst around it still shows.
    if (!texts_.hasFont() || s.empty() || alpha <= 0) return;
    const int points = static_cast<int>(std::lround(letterPixels));
    if (points < 1 || points > 1000) return;
    const Texts::Cached* t = texts_.get(s, points, align, maxWidth);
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
        prim_.roundedRect({plate.x + plate.w / 2, plate.y + plate.h / 2}, {plate.w, plate.h}, h * 0.3f,
                          {0.04f, 0.05f, 0.1f, 0.8f * alpha});
    const float d = std::max(1.0f, std::round(letterPixels / 16));
    const Color edge{0.02f, 0.03f, 0.08f, 0.75f * alpha};
    for (const Vec2 off : {Vec2{-d, 0}, Vec2{d, 0}, Vec2{0, -d}, Vec2{0, d}})
        texts_.draw(s, {anchor.x + off.x, anchor.y + off.y}, letterPixels, edge, align, maxWidth);
}

void Painter::endFrame() {
    prim_.flushShapes();
    texts_.endFrame();
}

}  // namespace host::sdl
