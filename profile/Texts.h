#pragma once
// Text shown to the player: a literal followed by a plain decimal number.
#include <cstdint>
#include <string>

namespace game {

inline std::string withNumber(const char* literal, std::int64_t n) {
    std::string s = literal;
    s += std::to_string(n);
    return s;
}

}  // namespace game
