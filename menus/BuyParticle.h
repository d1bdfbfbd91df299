#pragma once
// Registers the booster shop's purchase burst.
#include "arena/EffectHolder.h"

namespace game {

class BuyParticle : public EffectHolder<BuyParticle> {
public:
    static inline host::Ref psBuy;

    static constexpr host::Ref* kHandles[] = {&psBuy};
};

}  // namespace game
