#pragma once
// Registers the big barrier's animator.
#include <cstdint>
#include "host/script.h"

namespace game {

class BigBarierAnimation : public host::Script {
public:
    static inline host::Ref bigBarierAnim;
};

}  // namespace game
