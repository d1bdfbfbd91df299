#pragma once
// The booster shop's page arrows.
#include <cstdint>
#include "host/script.h"

namespace game {

class ArrowButtonShop : public host::Script {
public:
    static inline std::int32_t pageOfShop = 1;
};

}  // namespace game
