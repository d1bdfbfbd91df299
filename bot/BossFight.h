#pragma once
// bot/: the player bot, which plays whole runs through the game's own input.
// The boss fight: taps through the dialogue, keeps the cube away from beams,
// bullets and the charging boss, and in the cursor stage taps when the cursor
// passes nearest the centre. The run ends at an end table.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "bot/Strategy.h"

namespace bot {

class BossStrategy final : public Strategy {
public:
    void act(host::Game& g, Finger& f, host::Random& r, Road& road) override;

    // Whether to tap now with the cursor at x, having moved by `step` since the
    // last frame: inside the best zone, or as near the centre as this pass gets.
    static bool tapCursor(float x, float step);

    struct Threat {
        host::Vec2 at;        // centre now
        host::Vec2 perFrame;  // motion over the last frame
        host::Vec2 half;      // half its size
    };
    // The safest point for the cube (half size 0.5) among a grid of the arena.
    static host::Vec2 safest(const std::vector<Threat>& threats, host::Vec2 cube);

private:
    std::vector<Threat> look(host::Game& g);
    std::unordered_map<std::uint64_t, host::Vec2> seen_;
    float lastCursor_ = 0;
    bool cursorSeen_ = false;
    int wait_ = 0;
    int tapped_ = 0;  // frames since the last cursor tap
    int sinceChoice_ = 0;
    host::Vec2 target_;
};

}  // namespace bot
