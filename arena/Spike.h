#pragma once
// A spike at the arena's edge.
#include <cstdint>
#include "host/script.h"

namespace game {

class Spike : public host::Script {
public:
    static inline bool shouldAnimSpike1 = false;
};

}  // namespace game
