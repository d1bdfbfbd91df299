#pragma once
// A laser beam: touching it loses the fight, in any stage.
#include "host/script.h"

namespace game {

class Lazer : public host::Script {
public:
    void onCollisionBegin(host::Object& other) override;
};

}  // namespace game
