#pragma once
// Registers its object's particle effect for red bomb landings on the right half.
#include "arena/EffectHolder.h"

namespace game {

class ParticleRed2 : public EffectHolder<ParticleRed2> {
public:
    static inline host::Ref ps2;

    static constexpr host::Ref* kHandles[] = {&ps2};
};

}  // namespace game
