#pragma once
// The player bot: picks the strategy of the scene that shows, by its name,
// and lets it move the finger before each frame.
#include <memory>
#include <string>

#include "bot/Finger.h"
#include "bot/Strategy.h"
#include "host/random.h"

namespace bot {

class Player {
public:
    explicit Player(std::uint64_t seed) : random_(seed) {}
    // Before each game frame.
    void act(host::Game& g);
    const Road& road() const { return road_; }

private:
    host::Random random_;  // the bot's own numbers; the game's stay the game's
    Finger finger_;
    Road road_;
    std::string scene_;
    std::uint64_t firstObject_ = 0;
    std::unique_ptr<Strategy> strategy_;
};

// The strategy for a scene, by its name; any other scene gets the one that taps a way on.
std::unique_ptr<Strategy> strategyFor(const std::string& scene);

}  // namespace bot
