#pragma once
// What must hold after every frame of play, whatever the player does: every
// stored key in its range, one chosen skin once the skin shop has shown,
// stocks and money never below 0 and money never wrapped, and the time scale
// one of the three the game sets.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/game.h"

namespace bot {

// The range of a stored key, or a reason why the value is wrong; an unknown
// key is wrong too (a misspelt key would be a second, silent profile entry).
std::optional<std::string> keyProblem(const std::string& key, std::int64_t value);

struct Broken {
    std::uint64_t frame = 0;
    std::string key;     // the key or field that broke, or "time scale"
    std::string detail;  // what was found
};

class Invariants {
public:
    // After each frame; the first broken invariant found, if any.
    std::optional<Broken> check(host::Game& g);

private:
    bool skinShopShown_ = false;
    std::optional<std::int32_t> lastMoney_;
};

}  // namespace bot
