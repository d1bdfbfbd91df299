#pragma once
// The boss's roaming between waypoints.
#include <cstdint>
#include "host/script.h"

namespace game {

class BossRandomMoving : public host::Script {
public:
    static inline float speed = 1.5f;
};

}  // namespace game
