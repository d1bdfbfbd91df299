#pragma once
// Registers its object's particle effect for red bomb landings on the left half.
#include <cstdint>
#include "host/script.h"

namespace game {

class ParticleRed : public host::Script {
public:
    static inline host::Ref ps;

    void onStart() override;
};

}  // namespace game
