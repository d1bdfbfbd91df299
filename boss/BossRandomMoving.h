#pragma once
// Walks the boss between waypoints in stages 2 and 4.
#include <cstdint>
#include <vector>

#include "host/script.h"

namespace game {

class BossRandomMoving : public host::Script {
public:
    static inline float speed = 1.5f;
    float waitTime = 0;
    float startWaitTime = 0;
    std::vector<host::Ref> moveSpots;
    std::int32_t rand = 0;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onFrame() override;
    void onPhysics() override;

private:
    void pick();
};

}  // namespace game
