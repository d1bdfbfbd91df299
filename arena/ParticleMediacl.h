#pragma once
// Registers its object's particle effect for medical bomb catches.
#include "arena/EffectHolder.h"

namespace game {

class ParticleMediacl : public EffectHolder<ParticleMediacl> {
public:
    static inline host::Ref psMed;

    static constexpr host::Ref* kHandles[] = {&psMed};
};

}  // namespace game
