#pragma once
// The boss scene's camera shake and its requests.
#include <cstdint>
#include "host/script.h"

namespace game {

class CamerShake : public host::Script {
public:
    static inline bool bossTouchWall = false;
    static inline bool lazerShake = false;
    static inline bool shoot = false;
    static inline bool damageForBoss = false;
};

}  // namespace game
