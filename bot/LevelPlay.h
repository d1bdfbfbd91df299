#pragma once
// The level scene: the tutorial's pages, the bomb levels and the lose menu.
// The bot holds the arena and keeps the cube where no red bomb will land in
// the next moments, moves under the special bombs when that is safe, and now
// and then uses a booster it has stock of or pauses a while.
#include <cstdint>
#include <unordered_map>

#include "bot/Strategy.h"

namespace bot {

class LevelStrategy final : public Strategy {
public:
    void act(host::Game& g, Finger& f, host::Random& r, Road& road) override;

    // The best cube x for the bombs in sight, given where the cube is now;
    // exposed for tests.
    struct Bomb {
        host::Vec2 at;       // world position now
        host::Vec2 perFrame; // its motion over the last frame
        bool red = true;     // a red bomb hurts; the others are worth catching
    };
    static float bestX(const std::vector<Bomb>& bombs, float cubeX, float cubeY, float lo, float hi);

private:
    void play(host::Game& g, Finger& f, host::Random& r, Road& road);
    void lost(host::Game& g, Finger& f, host::Random& r, Road& road);
    std::vector<Bomb> look(host::Game& g);

    std::unordered_map<std::uint64_t, host::Vec2> seen_;  // bombs' positions in the last frame
    int wait_ = 0;           // frames before the next tap of a menu or a page
    bool lossBooked_ = false;
    bool watched_ = false;   // the advert of this loss
    int pauseFor_ = -1;      // frames left on the pause panel; -1 when not paused
    int boosterCool_ = 0;    // frames before another booster is tried
    int regrip_ = 0;         // frames off the glass after a tap
    // A person looks away now and then and loses runs: about once in this
    // many frames, for a moment the finger stays where it is.
    int lapseOdds_ = 0;
    int lapse_ = 0;
};

}  // namespace bot
