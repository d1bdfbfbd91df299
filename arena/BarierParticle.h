#pragma once
// Registers its object's particle effect and trails the small barrier while it is up.
#include "arena/EffectHolder.h"

namespace game {

class BarierParticle : public EffectHolder<BarierParticle> {
public:
    static inline host::Ref psBarier;

    static constexpr host::Ref* kHandles[] = {&psBarier};
    void onFrame() override;
};

}  // namespace game
