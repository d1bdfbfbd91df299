#pragma once
// A laser triangle of stage 1: descends, fires its beam for 2.5 s, climbs
// back and ends the laser cycle 1.5 s after its beam left.
#include <cstdint>

#include "host/script.h"

namespace game {

class LazerTriangle : public host::Script {
public:
    static inline bool isLazer = false;
    host::Ref lazer;
    std::int32_t i = 0;

    void needs(host::Needs& n) const override;
    void onFrame() override;
    void Create();
    void Stop1Stage();
    void EndStopping();
};

}  // namespace game
