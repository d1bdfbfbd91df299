#pragma once
// Registers the big barrier's animator and puts it at rest.
#include "arena/EffectHolder.h"

namespace game {

class BigBarierAnimation : public EffectHolder<BigBarierAnimation> {
public:
    static inline host::Ref bigBarierAnim;

    static constexpr host::Ref* kHandles[] = {&bigBarierAnim};
    static constexpr RestParam kRest{"BigBarier", 0};
};

}  // namespace game
