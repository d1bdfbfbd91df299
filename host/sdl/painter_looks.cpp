// The looks: how the painter draws a shape of each look, over its box and in its colour.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/game.h"
#include "host/sdl/painter.h"

namespace host::sdl {

// Paints one object in its look by stacking shapes back to front: shadow or glow first, then a
// darker body, a smaller face that leaves a rim, and marks on top, so the order of calls is the
// picture. Sizes are fractions of the box, with pixel minimums where a thin edge could vanish. The
// object must have a renderer, since its colour and alpha come from there. Bombs take their spark
// from flickerStep() and the heart looks their dimming from hitStrength(); both leave flags that
// tell the owner of a kept picture when it may go stale.
void Painter::drawLook(const Game& game, Object& o, Look look, Vec2 centre, Vec2 size, float degrees, float unit) {
    const Renderer& r = *o.renderer();
    const Color c = r.color();
    // Leaving here also keeps the flicker and clock flags untouched, so an invisible bomb or heart
    // does not make the picture count as changing.
    if (c.a <= 0) return;
    // A mirrored object may have a negative size; the radii and insets below need positive ones.
    const float w = std::abs(size.x), h = std::abs(size.y);
    switch (look) {
    case Look::Cube: {
        prim_.glowAt(centre, std::max(w, h) * 1.15f, withAlpha(c, 0.55f * c.a));
        // Its shadow on the ground below.
        prim_.fillPolygon({centre.x, centre.y + h * 0.5f}, [&] {
            // A flat ellipse of 20 corners, 1.2 w wide and 0.18 h high. No angle is passed, so it
            // stays level while the cube turns.
            std::vector<Vec2> e;
            for (int i = 0; i < 20; ++i) {
                const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 20;
                e.push_back({w * 0.6f * std::cos(a), h * 0.09f * std::sin(a)});
            }
            return e;
        }(), {0, 0, 0, 0.35f * c.a});
        const float radius = std::min(w, h) / 6;
        // The face drawn next covers 0.86 of this, so a cube 100 pixels wide keeps a darker rim of
        // 7 on each side.
        prim_.roundedRect(centre, {w, h}, radius, scaled(c, 0.75f), degrees);
        prim_.roundedRect(centre, {w * 0.86f, h * 0.86f}, radius * 0.8f, c, degrees);
        // A light band along its top.
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        // Output y grows downward, hence the minus signs: at 0 degrees this is (0, -0.26 h),
        // straight up, and at 90 degrees (-0.26 h, 0), to the left. The band thus follows the
        // cube's own top as it turns.
        const Vec2 up{-std::sin(a) * h * 0.26f, -std::cos(a) * h * 0.26f};
        prim_.roundedRect({centre.x + up.x, centre.y + up.y}, {w * 0.7f, h * 0.16f}, h * 0.08f,
                          withAlpha({1, 1, 1, 1}, 0.35f * c.a), degrees);
        break;
    }
    case Look::Bomb:
    case Look::MedicBomb:
    case Look::MoneyBomb:
    case Look::BarrierBomb:
    case Look::TimeBomb: {
        // The larger side sets the radius, so the body stays round in a box that is not square.
        // The fuse and spark reach outside that box.
        const float radius = std::max(w, h) / 2;
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cosA = std::cos(a), sinA = std::sin(a);
        auto at = [&](Vec2 local) {
            const SDL_FPoint q = place(centre, local, cosA, sinA);
            return Vec2{q.x, q.y};
        };
        // The fuse and its spark, then the body over the fuse's foot.
        const std::vector<Vec2> fuse{{-radius * 0.12f, -radius * 0.3f}, {radius * 0.12f, -radius * 0.3f},
                                     {radius * 0.12f, radius * 0.3f}, {-radius * 0.12f, radius * 0.3f}};
        // The fuse spans about 0.75 to 1.35 radii from the centre, so its foot lies inside the
        // body and is hidden only because the body is drawn later. The extra 15 degrees lean it
        // towards the spark.
        prim_.fillPolygon(at({radius * 0.1f, radius * 1.05f}), fuse, {0.25f, 0.22f, 0.2f, c.a}, degrees - 15);
        // Hashing the id with the step lets bombs flicker differently from each other, yet gives
        // the same spark whenever the same step is drawn again.
        const float flicker = 0.7f + 0.3f * hashed(o.id(), flickerStep(game));
        flickerRead_ = true;
        const Vec2 spark = at({radius * 0.28f, radius * 1.38f});
        prim_.glowAt(spark, radius * 0.75f * flicker, {1, 0.75f, 0.2f, 0.9f * c.a});
        prim_.disc(spark, radius * 0.16f * flicker, {1, 0.97f, 0.8f, c.a});
        prim_.disc(centre, radius, scaled(c, 0.6f));
        prim_.disc(centre, radius * 0.86f, c);
        prim_.disc(at({-radius * 0.3f, radius * 0.3f}), radius * 0.24f, {1, 1, 1, 0.35f * c.a});
        // The kind's mark, so that the colour is not the only clue.
        const Color white{1, 1, 1, c.a};
        if (look == Look::MedicBomb) {
            const std::vector<Vec2> across{{-radius * 0.5f, -radius * 0.14f}, {radius * 0.5f, -radius * 0.14f},
                                           {radius * 0.5f, radius * 0.14f}, {-radius * 0.5f, radius * 0.14f}};
            const std::vector<Vec2> upright{{-radius * 0.14f, -radius * 0.5f}, {radius * 0.14f, -radius * 0.5f},
                                            {radius * 0.14f, radius * 0.5f}, {-radius * 0.14f, radius * 0.5f}};
            prim_.fillPolygon(centre, across, white, degrees);
            prim_.fillPolygon(centre, upright, white, degrees);
        } else if (look == Look::MoneyBomb) {
            // The text takes no angle, so this mark stays upright while the bomb turns, unlike the
            // polygon marks.
            texts_.draw("$", centre, radius * 1.35f, {0.35f, 0.22f, 0, c.a}, Align::Center, 0);
        } else if (look == Look::BarrierBomb) {
            const std::vector<Vec2> shield{{-radius * 0.45f, radius * 0.45f}, {radius * 0.45f, radius * 0.45f},
                                           {radius * 0.42f, -radius * 0.05f}, {0, -radius * 0.55f},
                                           {-radius * 0.42f, -radius * 0.05f}};
            const std::vector<Vec2> inner{{-radius * 0.28f, radius * 0.3f}, {radius * 0.28f, radius * 0.3f},
                                          {radius * 0.26f, -radius * 0.02f}, {0, -radius * 0.35f},
                                          {-radius * 0.26f, -radius * 0.02f}};
            prim_.fillPolygon(centre, shield, white, degrees);
            // The smaller shield in the bomb's colour leaves the white one showing as an outline.
            prim_.fillPolygon(centre, inner, scaled(c, 0.85f), degrees);
        } else if (look == Look::TimeBomb) {
            // The hands reach 0.38 and 0.3 radii, so both end inside the ring's inner edge at
            // 0.42.
            prim_.ring(centre, radius * 0.55f, radius * 0.42f, white);
            const std::vector<Vec2> hourHand{{-radius * 0.05f, 0}, {radius * 0.05f, 0}, {radius * 0.05f, radius * 0.38f},
                                             {-radius * 0.05f, radius * 0.38f}};
            const std::vector<Vec2> minuteHand{{0, -radius * 0.05f}, {radius * 0.3f, -radius * 0.05f},
                                               {radius * 0.3f, radius * 0.05f}, {0, radius * 0.05f}};
            prim_.fillPolygon(centre, hourHand, white, degrees);
            prim_.fillPolygon(centre, minuteHand, white, degrees);
        }
        break;
    }
    case Look::Boss: {
        prim_.glowAt(centre, std::max(w, h) * 1.0f, withAlpha(c, 0.45f * c.a));
        const float radius = std::min(w, h) / 7;
        prim_.roundedRect(centre, {w, h}, radius, scaled(c, 0.7f), degrees);
        prim_.roundedRect(centre, {w * 0.9f, h * 0.9f}, radius * 0.8f, c, degrees);
        // Two narrow eyes under a frown: it is the enemy.
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cosA = std::cos(a), sinA = std::sin(a);
        for (float side : {-1.0f, 1.0f}) {
            // The eye's centre is turned about the boss's centre here, and the polygon about its
            // own centre below; both are needed to keep the eyes in place on a turned face.
            const SDL_FPoint e = place(centre, {side * w * 0.2f, h * 0.1f}, cosA, sinA);
            prim_.fillPolygon({e.x, e.y}, {{-w * 0.11f, h * 0.06f * side}, {w * 0.11f, -h * 0.06f * side},
                                           {w * 0.11f, -h * 0.13f}, {-w * 0.11f, -h * 0.13f}},
                              {0.15f, 0.05f, 0.05f, c.a}, degrees);
        }
        break;
    }
    case Look::Tile: {
        const bool held = game.heldObject() == o.id();
        const float radius = std::min(w, h) * 0.12f;
        // The shadow falls down the screen whatever the tile's angle, by at least 2 pixels: a
        // height of 200 gives 6, a height of 50 gives 2 rather than 1.5.
        const Vec2 below{centre.x, centre.y + std::max(2.0f, h * 0.03f)};
        prim_.roundedRect(below, {w, h}, radius, {0, 0, 0, 0.35f * c.a}, degrees);
        const Color face = held ? scaled(c, 0.8f) : c;
        prim_.roundedRect(centre, {w, h}, radius, scaled(face, 0.8f), degrees);
        prim_.roundedRect(centre, {w * 0.94f, h * 0.94f}, radius * 0.85f, face, degrees);
        break;
    }
    case Look::Heart:
        // The row dims for a moment when a heart is lost.
        prim_.heart(centre, {w * 1.1f, h * 1.1f}, scaled(c, 1 - 0.6f * hitStrength(game)));
        // The gleam keeps its strength while the heart under it dims.
        prim_.heart({centre.x - w * 0.16f, centre.y - h * 0.12f}, {w * 0.3f, h * 0.25f}, {1, 1, 1, 0.35f * c.a});
        break;
    case Look::HeartSlot: {
        // Taking the rim off the corner radius too keeps the rim even round the corners: a 50
        // pixel slot has a rim of 4 and radii of 12.5 and 8.5.
        const float t = std::max(1.5f, 0.08f * std::min(w, h));
        prim_.roundedRect(centre, {w, h}, std::min(w, h) / 4, scaled(c, 1 - 0.6f * hitStrength(game)));
        prim_.roundedRect(centre, {w - 2 * t, h - 2 * t}, std::min(w, h) / 4 - t, {0.12f, 0.13f, 0.2f, 1});
        break;
    }
    case Look::HeartPanel:
        // Alpha is forced to 1, so the panel is opaque at any alpha above 0.
        prim_.roundedRect(centre, {w, h}, std::min(w, h) / 3, withAlpha(scaled(c, 1 - 0.6f * hitStrength(game)), 1));
        break;
    case Look::Button: {
        // A press on the parent counts as well. An id of 0 means nothing is held; without that
        // test, a button whose parent id is 0 would look pressed whenever nothing is.
        const bool held = game.heldObject() == o.id() || (game.heldObject() != 0 && game.heldObject() == o.parent().id);
        const float radius = std::min(w, h) * 0.22f;
        const float drop = std::max(2.0f, h * 0.08f);
        const Color face = held ? scaled(c, 0.72f) : c;
        // A pressed face sinks over most of its shadow: at a height of 100 the shadow lies 8
        // pixels down and the face moves 5.6, leaving 2.4 showing.
        const float sink = held ? drop * 0.7f : 0;
        prim_.roundedRect({centre.x, centre.y + drop}, {w, h}, radius, {0, 0, 0, 0.4f * c.a}, degrees);
        prim_.roundedRect({centre.x, centre.y + sink}, {w, h}, radius, face, degrees);
        // Light on its top part: it reads as raised (a press flattens it).
        if (!held)
            prim_.roundedRect({centre.x, centre.y - h * 0.3f}, {w * 0.9f, h * 0.22f}, h * 0.1f,
                              withAlpha(towardWhite(c, 1), 0.12f * c.a), degrees);
        break;
    }
    case Look::Panel:
    case Look::Dialog: {
        // The cap of 1.2 units stops large panels from getting ever rounder corners: at 72 pixels
        // a unit the radius is at most 21.6.
        const float radius = std::min({w, h, 1.2f * unit}) * 0.25f;
        prim_.roundedRect(centre, {w, h}, radius, withAlpha(towardWhite(c, 0.15f), 1), degrees);
        const float rim = std::max(1.5f, unit * 0.05f);
        // On a tiny panel the rim can exceed the radius, so the inner radius stops at 0.
        prim_.roundedRect(centre, {w - 2 * rim, h - 2 * rim}, std::max(0.0f, radius - rim), withAlpha(c, 1), degrees);
        break;
    }
    case Look::Floor: {
        // A lit top edge, and below it the floor in shade: it reads as a ledge.
        const float top = centre.y - h / 2;
        // Both are held within the floor's height. At 72 pixels a unit the lit part is 39.6 deep,
        // so a floor 72 high is shaded over its lowest 32.4 and one under 39.6 not at all.
        const float edge = std::min(h, std::max(2.0f, 0.07f * unit)), lit = std::min(h, 0.55f * unit);
        prim_.fillRect(centre.x - w / 2, top, w, h, c);
        prim_.fillRect(centre.x - w / 2, top, w, edge, towardWhite(c, 0.35f));
        if (h > lit) prim_.fillRect(centre.x - w / 2, top + lit, w, h - lit, withAlpha({0, 0, 0, 1}, 0.18f * c.a));
        break;
    }
    case Look::Shield: {
        // A bubble of light around the cube, with a bright rim and a gleam:
        // it reads as a shield, not as a box. Its alpha is the barrier's fade.
        const Color tint{0.4f, 0.72f, 1, 1};
        const float radius = std::max(w, h) * 0.62f;
        // Full strength holds down to an alpha of about 0.56, and only then does the bubble fade:
        // 0.25 gives 0.45.
        const float k = std::min(1.0f, 1.8f * c.a);
        prim_.glowAt(centre, radius * 1.3f, withAlpha(tint, 0.5f * k));
        prim_.disc(centre, radius, withAlpha(tint, 0.22f * k));
        prim_.ring(centre, radius, radius * 0.88f, withAlpha(towardWhite(tint, 0.25f), k));
        const float a = std::numbers::pi_v<float> / 4;
        // Up and to the left on the screen, whatever the object's angle.
        prim_.disc({centre.x - radius * 0.5f * std::cos(a), centre.y - radius * 0.5f * std::sin(a)}, radius * 0.14f,
                   withAlpha({1, 1, 1, 1}, 0.7f * k));
        break;
    }
    // Nothing is drawn here for this look.
    case Look::Plain: break;
    }
}

std::uint64_t Painter::flickerStep(const Game& game) {
    // Twenty flickers a second of game time: the spark stands still while time does (the pause panel).
    return static_cast<std::uint64_t>(std::max(0.0, game.gameTime()) * 20);
}

float Painter::hitStrength(const Game& game) {
    // From 1 at a lost heart to 0 half a second later.
    constexpr float kFrames = 30;
    float strength = 0;
    for (const Cue& cue : game.cues().recent()) {
        // A cue from a later frame must be skipped, as the unsigned subtraction below would wrap
        // to a huge age.
        if (cue.name != "hit" || cue.frame > game.frameCount()) continue;
        const float age = static_cast<float>(game.frameCount() - cue.frame);
        // Age 0 gives 1, 15 gives 0.5 and 30 nothing. Taking the maximum lets the newest of
        // several hits decide, in whatever order the cues are listed.
        if (age < kFrames) strength = std::max(strength, 1 - age / kFrames);
    }
    // A picture that fades by the clock may change while the scene does not.
    if (strength > 0) readClock_ = true;
    return strength;
}

}  // namespace host::sdl
