#pragma once
// Registers its object's particle effect and trails the small barrier while it is up.
#include <cstdint>
#include "host/script.h"

namespace game {

class BarierParticle : public host::Script {
public:
    static inline host::Ref psBarier;

    void onStart() override;
    void onFrame() override;
};

}  // namespace game
