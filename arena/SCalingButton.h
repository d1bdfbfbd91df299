#pragma once
// The scaling booster button.
#include <cstdint>
#include "host/script.h"

namespace game {

class SCalingButton : public host::Script {
public:
    static inline bool isScaling = false;
};

}  // namespace game
