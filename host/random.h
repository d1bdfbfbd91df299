#pragma once
// The game's random source: a small, portable generator (the same numbers for
// the same seed on every platform, unlike the standard distributions).
#include <cstdint>

#include "host/math.h"

namespace host {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint32_t next();
    // A whole number from a to b, both included (the ends in either order).
    std::int32_t range(std::int32_t a, std::int32_t b);
    // A float from a to b, both included (the ends in either order).
    float range(float a, float b);
    // A point drawn uniformly from inside the unit ball.
    Vec3 insideUnitSphere();

private:
    std::uint64_t state_ = 0;
};

}  // namespace host
