#pragma once
// Registers its object's particle effect for spike losses.
#include <cstdint>
#include "host/script.h"

namespace game {

class DeathParticle : public host::Script {
public:
    static inline host::Ref psDeath;

    void onStart() override;
};

}  // namespace game
