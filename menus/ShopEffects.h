#pragma once
// The booster shop's effect holders (arena/EffectHolder.h).
#include "arena/EffectHolder.h"

namespace game {

// Registers the booster shop's purchase burst.
class BuyParticle : public EffectHolder<BuyParticle> {
public:
    static inline host::Ref psBuy;

    static constexpr host::Ref* kHandles[] = {&psBuy};
};

// Registers the booster shop list's animator.
class ShopList : public EffectHolder<ShopList> {
public:
    static inline host::Ref anim;

    static constexpr host::Ref* kHandles[] = {&anim};
};

}  // namespace game
