#pragma once
// Registers the left wall's animator and the renderer of the wall it colours.
#include <cstdint>
#include "host/script.h"

namespace game {

class Wall2Animation : public host::Script {
public:
    static inline host::Ref animW2;
    static inline host::Ref wall1Rend;
};

}  // namespace game
