#pragma once
// The boss of the boss scene.
#include <cstdint>
#include "host/script.h"

namespace game {

class Boss : public host::Script {
public:
    static inline std::int32_t hp = 1000;
    static inline std::int32_t o = 0;
    static inline host::Color my{1, 0.498f, 0, 1};
    static inline bool isGameBoss = false;
    static inline bool isStopKursor = false;
};

}  // namespace game
