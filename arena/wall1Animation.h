#pragma once
// Registers the right wall's animator and its renderer (under the name
// `wall2Rend`, which the wall fades use for this wall) and puts it at rest.
#include "arena/EffectHolder.h"

namespace game {

class wall1Animation : public EffectHolder<wall1Animation> {
public:
    static inline host::Ref animW;
    static inline host::Ref wall2Rend;

    static constexpr host::Ref* kHandles[] = {&animW, &wall2Rend};
    static constexpr RestParam kRest{"wall1", 1};
};

}  // namespace game
