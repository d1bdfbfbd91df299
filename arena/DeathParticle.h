#pragma once
// Registers its object's particle effect for spike losses.
#include "arena/EffectHolder.h"

namespace game {

class DeathParticle : public EffectHolder<DeathParticle> {
public:
    static inline host::Ref psDeath;

    static constexpr host::Ref* kHandles[] = {&psDeath};
};

}  // namespace game
