#pragma once
// Registers the left wall's animator and its renderer (under the name
// `wall1Rend`, which the wall fades use for this wall) and puts it at rest.
#include "arena/EffectHolder.h"

namespace game {

class Wall2Animation : public EffectHolder<Wall2Animation> {
public:
    static inline host::Ref animW2;
    static inline host::Ref wall1Rend;

    static constexpr host::Ref* kHandles[] = {&animW2, &wall1Rend};
    static constexpr RestParam kRest{"wall2", 1};
};

}  // namespace game
