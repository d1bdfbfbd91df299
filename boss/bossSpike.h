#pragma once
// A spike of the boss: stands out to its spot in stage 3 and gathers back
// on the boss in the other stages.
#include "host/script.h"

namespace game {

class bossSpike : public host::Script {
public:
    host::Ref spot;
    host::Ref boss;
    float speed = 1;

    void needs(host::Needs& n) const override;
    void onFrame() override;
    void onPhysics() override;
};

}  // namespace game
