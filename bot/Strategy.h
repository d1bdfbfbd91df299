#pragma once
// A strategy plays one scene: each frame it looks at what shows and moves the
// finger. What the bot remembers from scene to scene of one run is the Road.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "bot/Finger.h"
#include "host/game.h"
#include "host/random.h"

namespace bot {

// What one run has seen so far; the run's line is made from it.
struct Road {
    std::int32_t highestLevel = 0;  // from the level caption ("Level 3")
    std::int64_t score = 0;         // the last score shown in a level or boss scene
    std::int32_t losses = 0;
    std::int32_t purchases = 0;     // taps on the buy button that were not refused
    std::int32_t skinChanges = 0;
    std::int32_t boosters = 0;      // booster buttons tapped in play
    std::int32_t menuVisits = 0;    // main menu entries
    std::int32_t shopTrips = 0;     // booster shop visits made to spend money
    bool skinShopSeen = false;
    bool bossReached = false;
    enum class Boss { None, Won, Lost } boss = Boss::None;
};

class Strategy {
public:
    virtual ~Strategy() = default;
    // Looks at the scene and moves the finger; the events arrive in the next frame.
    virtual void act(host::Game& g, Finger& f, host::Random& r, Road& road) = 0;
};

// Taps through a list of buttons one after another, a person's pause before each.
class Plan {
public:
    struct Step {
        std::vector<std::string> names;  // the first of them that shows is tapped
        int wait = 20;                   // frames before the tap
    };
    void add(std::vector<std::string> names, int wait) { steps_.push_back({std::move(names), wait}); }
    bool empty() const { return steps_.empty(); }
    void clear() { steps_.clear(); }
    // Tapped this frame: the name of what was tapped; empty otherwise.
    std::string act(host::Game& g, Finger& f);

private:
    std::deque<Step> steps_;
    int waited_ = 0;
};

}  // namespace bot
