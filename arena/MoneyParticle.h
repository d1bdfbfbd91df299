#pragma once
// Registers its object's particle effect for money bomb catches.
#include <cstdint>
#include "host/script.h"

namespace game {

class MoneyParticle : public host::Script {
public:
    static inline host::Ref psMoney;

    void onStart() override;
};

}  // namespace game
