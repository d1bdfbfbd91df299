#pragma once
// The floor: moves the floor and walls and fades the walls' colours.
#include <cstdint>
#include "host/script.h"

namespace game {

class PolAnimation : public host::Script {
public:
    // 0 turning or staying red, 1 turning back to white, 2 white.
    static inline std::int32_t firstWALLcolor = 2;
    static inline std::int32_t secondWALLcolor = 2;
};

}  // namespace game
