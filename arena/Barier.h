#pragma once
// arena/: the boosters, slow time, the moving floor and walls with their spikes, camera shake and the effect holders.
// The small barrier: after a barrier bomb is caught it follows the cube,
// fades in over 60 physics ticks, holds 5 s, fades out and is parked.
#include <cstdint>
#include "host/script.h"

namespace game {

class Barier : public host::Script {
public:
    static inline bool isActiveBarier = false;
    static inline bool idleBarier = false;
    host::Ref player;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onPhysics() override;
    void StopBarier();

private:
    host::Renderer* renderer = nullptr;  // its own object's
    host::Color st{1, 1, 1, 0.6f};
    host::Color st1{1, 1, 1, 0};
    host::Color my{1, 1, 1, 0};
};

}  // namespace game
