#include "bot/BossFight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bot/Look.h"

namespace bot {

namespace {

// The cube's reach in the boss arena.
constexpr float kReachX = 8.0f, kReachY = 3.6f;
// Frames ahead that a threat is followed.
constexpr int kAhead = 20;
// The sum of 1 / (1 + k) over the look-ahead steps k = 0, 4, … 20.
constexpr float kStillWeight = 1 + 1 / 5.0f + 1 / 9.0f + 1 / 13.0f + 1 / 17.0f + 1 / 21.0f;

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

}  // namespace

bool BossStrategy::tapCursor(float x, float step) {
    if (std::fabs(x) < 0.2f) return true;
    // Going away from the centre next frame, and still inside the second zone.
    return std::fabs(x) < 1.4f && std::fabs(x + step) > std::fabs(x);
}

host::Vec2 BossStrategy::safest(const std::vector<Threat>& threats, host::Vec2 cube) {
    host::Vec2 best = cube;
    float bestCost = 0;
    bool first = true;
    for (float y = -kReachY; y <= kReachY + 1e-3f; y += 0.8f) {
        for (float x = -kReachX; x <= kReachX + 1e-3f; x += 0.8f) {
            float cost = 0.2f * (std::fabs(x - cube.x) + std::fabs(y - cube.y)) + 0.05f * (std::fabs(x) + std::fabs(y));
            for (const Threat& t : threats) {
                // A threat standing still costs the same at every look ahead.
                if (t.perFrame.x == 0 && t.perFrame.y == 0) {
                    const float gap = std::max(std::fabs(x - t.at.x) - t.half.x, std::fabs(y - t.at.y) - t.half.y) - 0.5f;
                    if (gap < 0.8f) cost += (0.8f - gap) * 400.0f * kStillWeight;
                    continue;
                }
                for (int k = 0; k <= kAhead; k += 4) {
                    const float tx = t.at.x + t.perFrame.x * static_cast<float>(k);
                    const float ty = t.at.y + t.perFrame.y * static_cast<float>(k);
                    const float gx = std::fabs(x - tx) - t.half.x - 0.5f;
                    const float gy = std::fabs(y - ty) - t.half.y - 0.5f;
                    const float gap = std::max(gx, gy);
                    if (gap < 0.8f) cost += (0.8f - gap) * 400.0f / static_cast<float>(1 + k);
                }
            }
            if (first || cost < bestCost) {
                first = false;
                best = {x, y};
                bestCost = cost;
            }
        }
    }
    return best;
}

std::vector<BossStrategy::Threat> BossStrategy::look(host::Game& g) {
    std::vector<Threat> threats;
    std::unordered_map<std::uint64_t, host::Vec2> now;
    for (host::Object* o : g.objects()) {
        if (o->destroyed() || !o->shown() || !o->body()) continue;
        const std::string& n = o->name();
        const bool harmful = n == "Boss" || startsWith(n, "Lazer") || o->templateName() == "Bullet";
        if (!harmful || startsWith(n, "LazerTriangle")) continue;
        const host::Vec3 p = o->position();
        const host::Vec3 s = o->worldScale();
        const host::Vec2 size = o->body()->size;
        Threat t{{p.x, p.y}, {}, {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2}};
        if (auto it = seen_.find(o->id()); it != seen_.end()) t.perFrame = {p.x - it->second.x, p.y - it->second.y};
        now[o->id()] = {p.x, p.y};
        // Out of the cube's reach (a bullet parked below the arena) it threatens nothing.
        if (std::fabs(p.y) - t.half.y > kReachY + 2 || std::fabs(p.x) - t.half.x > kReachX + 2) continue;
        threats.push_back(t);
    }
    // A triangle shows where its beam will come down: keep off its column.
    for (host::Object* o : g.objects()) {
        if (o->destroyed() || !o->shown() || !startsWith(o->name(), "LazerTriangle")) continue;
        const host::Vec3 p = o->position();
        threats.push_back({{p.x, 0}, {}, {0.3f, 6}});
    }
    seen_.swap(now);
    return threats;
}

void BossStrategy::act(host::Game& g, Finger& f, host::Random& r, Road& road) {
    road.bossReached = true;
    if (shown(g, "winTable")) road.boss = Road::Boss::Won;
    if (shown(g, "loseTable")) road.boss = Road::Boss::Lost;
    if (road.boss != Road::Boss::None) {
        f.lift(g);
        return;
    }
    if (f.busy()) return;
    ++tapped_;

    // The pause panel (a tap that landed on the pause button): rest, then resume.
    if (shown(g, "pauseTable")) {
        f.lift(g);
        if (wait_ <= 0) wait_ = r.range(20, 120);
        if (--wait_ == 0)
            if (host::Object* b = shown(g, "ResumeButton")) f.tap(g, screenOf(g, *b));
        return;
    }

    // The dialogue: a tap a little more than half a second after the last.
    host::Object* speech = shown(g, "bossSpeakingText");
    if (speech && speech->text() && !speech->text()->text().empty()) {
        f.lift(g);
        if (wait_ <= 0) wait_ = r.range(35, 70);
        if (--wait_ == 0) f.tap(g, screenOfView(g, {0, -2}));
        return;
    }

    // The cursor stage: hands off the cube, one tap at the right moment.
    if (host::Object* cursor = shown(g, "kursor")) {
        f.lift(g);
        const float x = cursor->position().x;
        const float step = cursorSeen_ ? x - lastCursor_ : 0;
        lastCursor_ = x;
        cursorSeen_ = true;
        if (step != 0 && tapped_ > 90 && tapCursor(x, step)) {
            f.tap(g, screenOfView(g, {0, -2}));
            tapped_ = 0;
        }
        return;
    }
    cursorSeen_ = false;

    const std::vector<Threat> threats = look(g);
    host::Object* cube = g.findByName("player");
    if (!cube) return;
    // A person's eye: a new choice every other frame, the finger held between.
    if (++sinceChoice_ >= 2 || !f.down()) {
        sinceChoice_ = 0;
        const host::Vec3 c = cube->position();
        target_ = safest(threats, {c.x, c.y});
    }
    f.hold(g, screenOfWorld(g, target_));
}

}  // namespace bot
