#pragma once
// Registers its object's particle effect for medical bomb catches.
#include <cstdint>
#include "host/script.h"

namespace game {

class ParticleMediacl : public host::Script {
public:
    static inline host::Ref psMed;

    void onStart() override;
};

}  // namespace game
