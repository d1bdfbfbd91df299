#pragma once
// The medical bomb: heals when the cube or the barrier catches it.
#include <cstdint>
#include "host/script.h"

namespace game {

class MedicalBomb : public host::Script {
public:
    void onCollisionBegin(host::Object& other) override;
};

}  // namespace game
