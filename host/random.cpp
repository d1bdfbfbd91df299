#include "host/random.h"

#include <algorithm>
#include <cmath>

namespace host {

// splitmix64: small, fast and the same everywhere.
void Random::reseed(std::uint64_t seed) { state_ = seed; }

std::uint32_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

std::int32_t Random::range(std::int32_t a, std::int32_t b) {
    if (b < a) std::swap(a, b);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t x;
    do x = next();
    while (x >= limit);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(x % span));
}

float Random::range(float a, float b) {
    // 24 random bits over [0, 1], both ends reachable.
    const float t = static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
    const float v = a + (b - a) * t;
    // Rounding may overshoot the far end; the ends may come in either order.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace host
