#pragma once
// Registers the right wall's animator and the renderer of the wall it colours.
#include <cstdint>
#include "host/script.h"

namespace game {

class wall1Animation : public host::Script {
public:
    static inline host::Ref animW;
    static inline host::Ref wall2Rend;
};

}  // namespace game
