#pragma once
// Registers its object's particle effect for money bomb catches.
#include "arena/EffectHolder.h"

namespace game {

class MoneyParticle : public EffectHolder<MoneyParticle> {
public:
    static inline host::Ref psMoney;

    static constexpr host::Ref* kHandles[] = {&psMoney};
};

}  // namespace game
