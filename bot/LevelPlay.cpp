/*
 * Plays the level scene one frame at a time: act sends the frame to lost when the lose table shows
 * and to play otherwise. In play, the tutorial, the wait after a tap and the pause panel each end
 * the frame early, and only then does the bot steer. Steering takes the bombs from look, which
 * derives their motion from the positions kept in seen_, lets bestX choose a place and holds the
 * finger there.
 */
#include "bot/LevelPlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bot/Look.h"

namespace bot {

namespace {

constexpr float kCubeHalf = 0.5f;
constexpr float kBombRadius = 0.3f;
// How far ahead the bot looks, in frames, and the gravity it expects a bomb
// to fall by in a frame of a frame (9.81 units/s² at 60 frames a second).
constexpr int kHorizon = 50;
// Dividing by 60 twice turns the acceleration into units per frame gained in each frame, about
// 0.0027.
constexpr float kFall = 9.81f / 3600;
// Keep clear of the walls' bounds and of the edges where the spikes stand.
constexpr float kWallMargin = 0.4f;
constexpr float kEdge = 7.0f;

bool isBomb(const std::string& t) {
    return t == "RedBomb" || t == "MedicalBomb" || t == "MoneyBomb" || t == "BarierBomb" || t == "TimeBomb";
}

}  // namespace

float LevelStrategy::bestX(const std::vector<Bomb>& bombs, float cubeX, float cubeY, float lo, float hi) {
    // The walls leave no room at all: stay put, since std::clamp below needs lo <= hi.
    if (lo > hi) return cubeX;
    // When each bomb will be at the cube's height, and where.
    struct Window {
        int in;
        float x;
        bool red;
    };
    std::vector<Window> windows;
    // 0.5 + 0.3 + 0.12 = 0.92: a bomb whose centre is within this height of the cube's may touch
    // it.
    const float band = kCubeHalf + kBombRadius + 0.12f;
    for (const Bomb& b : bombs) {
        float x = b.at.x, y = b.at.y, vx = b.perFrame.x, vy = b.perFrame.y;
        for (int t = 0; t <= kHorizon; ++t) {
            // Only the first frame in the band is kept, so each bomb yields at most one window.
            if (std::fabs(y - cubeY) <= band) {
                windows.push_back({t, x, b.red});
                break;
            }
            if (y < cubeY - band) break;  // already past it
            vy -= kFall;
            x += vx;
            y += vy;
        }
    }
    float best = cubeX, bestCost = 0;
    bool first = true;
    const int steps = static_cast<int>((hi - lo) / 0.1f);
    for (int k = -1; k <= steps + 1; ++k) {
        // The first candidate is the cube's own x and the last is hi itself, which the 0.1 grid
        // can miss because steps is rounded down. Since only a lower cost replaces the best, a tie
        // leaves the cube where it is.
        const float c = k < 0 ? std::clamp(cubeX, lo, hi) : k > steps ? hi : lo + 0.1f * static_cast<float>(k);
        float cost = 0.3f * std::fabs(c - cubeX) + 0.05f * std::fabs(c);
        for (const Window& w : windows) {
            const float d = std::fabs(c - w.x);
            // Danger outweighs all else: a red bomb 9 frames off costs 5000 / 10 = 500, while
            // crossing the whole 14 units costs 0.3 * 14 = 4.2 and a catch earns at most 20.
            if (w.red && d < band + 0.1f) cost += 5000.0f / static_cast<float>(1 + w.in);
            if (!w.red && d < kCubeHalf) cost -= 20.0f / (1 + 0.05f * static_cast<float>(w.in));
        }
        if (first || cost < bestCost) {
            first = false;
            best = c;
            bestCost = cost;
        }
    }
    return best;
}

std::vector<LevelStrategy::Bomb> LevelStrategy::look(host::Game& g) {
    std::vector<Bomb> bombs;
    std::unordered_map<std::uint64_t, host::Vec2> now;
    for (host::Object* o : g.objects()) {
        if (o->destroyed() || !o->shown() || !isBomb(o->templateName())) continue;
        const host::Vec3 p = o->position();
        const host::Vec2 at{p.x, p.y};
        Bomb b{at, {}, o->templateName() == "RedBomb"};
        // A bomb seen for the first time keeps zero motion, so bestX lets it fall from rest for
        // that frame.
        if (auto it = seen_.find(o->id()); it != seen_.end()) b.perFrame = {at.x - it->second.x, at.y - it->second.y};
        now[o->id()] = at;
        bombs.push_back(b);
    }
    // Swapping rather than merging drops the bombs that are gone, so the map doesn't grow over a
    // run.
    seen_.swap(now);
    return bombs;
}

void LevelStrategy::act(host::Game& g, Finger& f, host::Random& r, Road& road) {
    if (const auto level = numberIn(textOf(g, "levelText")))
        road.highestLevel = std::max<std::int32_t>(road.highestLevel, static_cast<std::int32_t>(*level));
    if (f.busy()) return;
    if (shown(g, "loseTable")) {
        lost(g, f, r, road);
        return;
    }
    // With the lose table gone, the next one counts as a new loss.
    lossBooked_ = false;
    watched_ = false;
    play(g, f, r, road);
}

void LevelStrategy::play(host::Game& g, Finger& f, host::Random& r, Road& road) {
    // The tutorial: a tap turns each page.
    bool teaching = shown(g, "teachText") != nullptr;
    for (int k = 0; k < 4 && !teaching; ++k) teaching = shown(g, "partsOfTeach[" + std::to_string(k) + "]");
    if (teaching) {
        f.lift(g);
        if (wait_ <= 0) wait_ = r.range(20, 60);
        if (--wait_ == 0) f.tap(g, screenOfView(g, {0, -1}));
        return;
    }

    // Off the glass for a frame or two after a tap, until what it opened shows.
    if (regrip_ > 0) {
        --regrip_;
        // Still called while waiting, so that seen_ stays one frame old; otherwise the next
        // perFrame would span several frames and read as too fast.
        look(g);
        return;
    }

    // The pause panel: rest a while, then resume (or, rarely, go home).
    if (shown(g, "pauseTable") || pauseFor_ >= 0) {
        f.lift(g);
        // Drawn once per pause: with 20, the bot rests for 20 frames and taps in the 21st.
        if (pauseFor_ < 0) pauseFor_ = r.range(20, 200);
        if (pauseFor_ > 0) {
            --pauseFor_;
            return;
        }
        const char* way = r.range(0, 3) == 0 ? "ButtonHome" : "ResumeButton";
        if (host::Object* b = shown(g, way)) f.tap(g, screenOf(g, *b));
        pauseFor_ = -1;
        regrip_ = 3;
        return;
    }

    if (const auto s = numberIn(textOf(g, "scoreText"))) road.score = *s;
    host::Object* cube = g.findByName("player");
    const std::vector<Bomb> bombs = look(g);
    if (!cube || !shown(g, "SpawnBombs")) return;

    // Drawn once and kept, so each run has its own rate of lapses.
    if (lapseOdds_ == 0) lapseOdds_ = r.range(300, 2400);
    if (lapse_ > 0 || r.range(1, lapseOdds_) == 1) {
        if (lapse_ == 0) lapse_ = r.range(20, 70);
        --lapse_;
        // Returns before hold, so the finger stays where the last frame left it.
        return;
    }

    const host::Vec3 c = cube->position();
    float lo = -kEdge, hi = kEdge;
    // With wall1 at x = 14 the limit is 14 - 7.6 - 0.4 = 6; from x = 15 outwards kEdge is the
    // tighter one.
    if (host::Object* right = g.findByName("wall1")) hi = std::min(hi, right->position().x - 7.6f - kWallMargin);
    if (host::Object* left = g.findByName("wall2")) lo = std::max(lo, left->position().x + 7.5f + kWallMargin);
    const float x = bestX(bombs, c.x, c.y, lo, hi);

    // Now and then, while the spot is safe: a booster with stock, or a pause.
    if (--boosterCool_ <= 0 && std::fabs(x - c.x) < 0.05f) {
        // Drawn anew even if nothing gets tapped below, so a booster without stock isn't tried
        // again in the next frame.
        boosterCool_ = r.range(300, 1500);
        static const std::pair<const char*, const char*> boosters[] = {
            {"BigBarierButton", "xBariersText"}, {"ChangeBombsButton", "xChangersText"}, {"SCalingButton", "xScalings"}};
        const auto& [button, count] = boosters[r.range(0, 2)];
        host::Object* b = shown(g, button);
        if (b && b->pointerArea() && numberIn(textOf(g, count)).value_or(0) > 0) {
            f.tap(g, screenOf(g, *b));
            ++road.boosters;
            regrip_ = 2;
            return;
        }
        if (r.range(0, 7) == 0) {
            if (host::Object* p = shown(g, "PauseButton")) {
                f.tap(g, screenOf(g, *p));
                regrip_ = 2;
                return;
            }
        }
    }
    f.hold(g, screenOfWorld(g, {x, 0}));
}

void LevelStrategy::lost(host::Game& g, Finger& f, host::Random& r, Road& road) {
    f.lift(g);
    if (!lossBooked_) {
        // The table shows for many frames, but the loss is counted in the first.
        lossBooked_ = true;
        ++road.losses;
        wait_ = r.range(30, 120);
    }
    if (const auto s = numberIn(textOf(g, "scoreTxt"))) road.score = *s;
    if (--wait_ > 0) return;
    // Set before any tap, so a tap that leads nowhere is followed by another try 30 to 90 frames
    // later.
    wait_ = r.range(30, 90);
    if (!watched_ && r.range(0, 2) == 0) {
        watched_ = true;
        if (host::Object* w = shown(g, "WatchAddButton")) {
            f.tap(g, screenOf(g, *w));
            return;
        }
    }
    const char* way = r.range(0, 2) == 0 ? "ShopButtonMainMenu" : "ButtonPlay";
    if (host::Object* b = shown(g, way)) f.tap(g, screenOf(g, *b));
}

}  // namespace bot
