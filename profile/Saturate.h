#pragma once
// Sums of stored or shown 32-bit values stop at the 32-bit limits instead of
// wrapping (a wrapped money balance would turn negative).
#include <cstdint>
#include <limits>

namespace game {

inline std::int32_t saturate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

inline std::int32_t addSat(std::int32_t a, std::int64_t b) {
    // Any b beyond ±2^33 saturates whatever a is; bounding it first keeps the
    // 64-bit sum itself from overflowing.
    constexpr std::int64_t far = std::int64_t{1} << 33;
    return saturate(static_cast<std::int64_t>(a) + (b > far ? far : (b < -far ? -far : b)));
}
inline std::int32_t mulSat(std::int32_t a, std::int32_t b) {
    return saturate(static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b));
}

}  // namespace game
