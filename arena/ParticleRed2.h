#pragma once
// Registers its object's particle effect for red bomb landings on the right half.
#include <cstdint>
#include "host/script.h"

namespace game {

class ParticleRed2 : public host::Script {
public:
    static inline host::Ref ps2;

    void onStart() override;
};

}  // namespace game
