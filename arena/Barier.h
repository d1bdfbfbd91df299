#pragma once
// The small barrier that follows the cube after a barrier bomb is caught.
#include <cstdint>
#include "host/script.h"

namespace game {

class Barier : public host::Script {
public:
    static inline bool isActiveBarier = false;
    static inline bool idleBarier = false;
};

}  // namespace game
