#pragma once
// A laser triangle of the boss's first stage.
#include <cstdint>
#include "host/script.h"

namespace game {

class LazerTriangle : public host::Script {
public:
    static inline bool isLazer = false;
};

}  // namespace game
