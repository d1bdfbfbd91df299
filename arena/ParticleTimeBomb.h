#pragma once
// Registers its object's particle effect for time bomb catches.
#include <cstdint>
#include "host/script.h"

namespace game {

class ParticleTimeBomb : public host::Script {
public:
    static inline host::Ref psTime;

    void onStart() override;
};

}  // namespace game
