#pragma once
// Registers the booster shop list's animator.
#include "arena/EffectHolder.h"

namespace game {

class ShopList : public EffectHolder<ShopList> {
public:
    static inline host::Ref anim;

    static constexpr host::Ref* kHandles[] = {&anim};
};

}  // namespace game
