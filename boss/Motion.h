#pragma once
// Small motion steps shared by the boss scene's scripts.
#include <cmath>

#include "host/game.h"
#include "host/math.h"
#include "level/PauseButton.h"

namespace game {

inline host::Vec2 xy(host::Vec3 p) { return {p.x, p.y}; }

inline float distance(host::Vec2 a, host::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// From `from` toward `to` by at most `maxStep`, stopping on the target.
inline host::Vec2 moveTowards(host::Vec2 from, host::Vec2 to, float maxStep) {
    const float d = distance(from, to);
    if (d <= maxStep || d == 0) return to;
    if (maxStep <= 0) return from;
    const float k = maxStep / d;
    return {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
}

// While the pause flag is up the fight stands still: time stops, and the boss
// scene's own frame steps (which count frames, not game time) do nothing.
// Once the home button has asked for another scene, the time scale it set is
// left alone: the flag stays up until the next pause button is made.
inline bool fightPaused(host::Game& g) {
    if (!PauseButton::pause) return false;
    if (!g.loadPending()) g.setTimeScale(0);
    return true;
}

}  // namespace game
