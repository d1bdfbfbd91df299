#pragma once
// Registers the booster shop's purchase burst.
#include <cstdint>
#include "host/script.h"

namespace game {

class BuyParticle : public host::Script {
public:
    static inline host::Ref psBuy;
};

}  // namespace game
