#pragma once
// Registers its object's particle effect for time bomb catches.
#include "arena/EffectHolder.h"

namespace game {

class ParticleTimeBomb : public EffectHolder<ParticleTimeBomb> {
public:
    static inline host::Ref psTime;

    static constexpr host::Ref* kHandles[] = {&psTime};
};

}  // namespace game
