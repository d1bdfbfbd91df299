// The painter's effects: the cues' bursts and rings, the particles, the dim
// behind a dialog, and what covers the scene (the cover, the advert's panel).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/cues.h"
#include "host/game.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"

namespace host::sdl {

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

// A square of the dot texture, `half` pixels each side of `at`.
void addDot(std::vector<SDL_Vertex>& v, std::vector<int>& idx, Vec2 at, float half, SDL_Color c) {
    const int base = static_cast<int>(v.size());
    v.push_back({{at.x - half, at.y - half}, c, {0, 0}});
    v.push_back({{at.x + half, at.y - half}, c, {1, 0}});
    v.push_back({{at.x + half, at.y + half}, c, {1, 1}});
    v.push_back({{at.x - half, at.y + half}, c, {0, 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void Painter::dim(const Viewport& v) {
    prim_.fillRect(v.x, v.y, v.w, v.h, {0, 0, 0, 0.55f});
}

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
            prim_.ring(c, r, r * (cue.name == "hit" ? 0.7f : 0.85f), withAlpha(b->color, 0.8f * (1 - life)));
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
            addDot(dots_, dotIndices_, s, half, col);
        }
    }
    if (dots_.empty() || !prim_.dot()) return;
    SDL_SetTextureColorMod(prim_.dot(), 255, 255, 255);
    SDL_SetTextureAlphaMod(prim_.dot(), 255);
    prim_.geometry(prim_.dot(), dots_.data(), static_cast<int>(dots_.size()), dotIndices_.data(),
                   static_cast<int>(dotIndices_.size()));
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
            addDot(v, idx, c, half, sc);
        }
    }
    // Every particle in one call: the software renderer pays per call, not per triangle.
    if (v.empty()) return;
    if (prim_.dot()) {
        SDL_SetTextureColorMod(prim_.dot(), 255, 255, 255);
        SDL_SetTextureAlphaMod(prim_.dot(), 255);
    }
    prim_.geometry(prim_.dot(), v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Painter::drawAdvert(const HouseAds& ads, const Viewport& v) {
    drawn_.clear();
    prim_.clipTo(nullptr);
    // The panel covers the whole window, bars included.
    prim_.blend(false);
    prim_.clearTo({28, 22, 52, 255});
    const float unit = v.h / 10;
    auto at = [&](Vec2 view) { return viewPixel(v, view); };
    auto say = [&](const std::string& text, Vec2 view, float size, Color color) {
        texts_.draw(text, at(view), size * unit, color, Align::Center, widestText(v));
    };
    const Color white{1, 1, 1, 1};
    say("Advertisement", {0, 4.1f}, 0.34f, {0.8f, 0.8f, 0.9f, 1});

    // The house advert shows the game itself: a cube turning among bombs.
    const float turn = static_cast<float>(ads.elapsedFrames()) * 1.5f;
    readClock_ = true;
    prim_.drawShape(Renderer{{ShapeKind::Rect, {1, 1}, {0.95f, 0.8f, 0.15f, 1}}}, at({0, 1.9f}),
                    {1.6f * unit, 1.6f * unit}, turn);
    prim_.drawShape(Renderer{{ShapeKind::Circle, {1, 1}, {0.9f, 0.2f, 0.2f, 1}}}, at({-2.6f, 1.4f}),
                    {0.9f * unit, 0.9f * unit}, 0);
    prim_.drawShape(Renderer{{ShapeKind::Circle, {1, 1}, {0.2f, 0.8f, 0.3f, 1}}}, at({2.6f, 2.3f}),
                    {0.7f * unit, 0.7f * unit}, 0);
    say("bombcube", {0, -0.2f}, 0.8f, white);
    say("Dodge the bombs. Beat the boss.", {0, -1.3f}, 0.34f, {0.85f, 0.85f, 0.95f, 1});

    if (const int left = ads.secondsLeft(); left > 0) {
        prim_.drawShape(Renderer{{ShapeKind::Frame, {1, 1}, white}}, at({0, -3.1f}), {1.3f * unit, 1.3f * unit}, 0);
        say(std::to_string(left), {0, -3.1f}, 0.55f, white);
    }
    if (const auto b = ads.button()) {
        const Vec2 c = at(b->centre);
        const float w = b->size.x * unit, h = b->size.y * unit;
        const Color fill = b->label == "Close" ? Color{0.2f, 0.6f, 0.35f, 1} : Color{0.35f, 0.35f, 0.45f, 1};
        prim_.roundedRect({c.x, c.y + h * 0.08f}, {w, h}, h * 0.22f, {0, 0, 0, 0.4f});
        prim_.roundedRect(c, {w, h}, h * 0.22f, fill);
        say(b->label, b->centre, 0.42f, white);
    }
    prim_.flushShapes();
}

void Painter::drawCover(const Viewport& v) {
    prim_.clipTo(nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    prim_.fillRect(0, 0, static_cast<float>(w), static_cast<float>(h), {0.02f, 0.02f, 0.05f, 0.72f});
    const SDL_FRect at =
        texts_.draw("Tap to go on", viewPixel(v, {0, 0}), 0.8f * v.h / 10, {1, 1, 1, 1}, Align::Center, widestText(v));
    if (at.w > 0) {
        DrawnBox& b = drawn_.emplace_back();
        b.name = "the cover's text";
        b.x = at.x;
        b.y = at.y;
        b.w = at.w;
        b.h = at.h;
    }
    prim_.flushShapes();
}

}  // namespace host::sdl
