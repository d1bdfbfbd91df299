#pragma once
// Registers its object's particle effect for red bomb landings on the left half.
#include "arena/EffectHolder.h"

namespace game {

class ParticleRed : public EffectHolder<ParticleRed> {
public:
    static inline host::Ref ps;

    static constexpr host::Ref* kHandles[] = {&ps};
};

}  // namespace game
