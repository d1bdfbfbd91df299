#pragma once
// Registers the booster shop's purchase burst.
#include "host/script.h"

namespace game {

class BuyParticle : public host::Script {
public:
    static inline host::Ref psBuy;

    void onStart() override;
};

}  // namespace game
