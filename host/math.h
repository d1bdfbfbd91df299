#pragma once
// Small value types shared by every facility.
#include <cmath>
#include <cstdint>
#include <limits>

namespace host {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
};

// Red, green, blue and alpha, each from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// Two colours count as the same when the squared channel differences sum below this.
inline constexpr float kColorEpsilon = 9.9999994e-11f;
inline bool sameColor(Color p, Color q) {
    const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
    return dr * dr + dg * dg + db * db + da * da < kColorEpsilon;
}

// Sums of stored or shown 32-bit values stop at the 32-bit limits instead of
// wrapping (a wrapped money balance would turn negative).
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

}  // namespace host
