#pragma once
// The scaling booster button: a press spends one unit and shrinks the cube
// to 0.7 for 3 s of game time.
#include <cstdint>
#include "host/script.h"

namespace game {

class SCalingButton : public host::Script {
public:
    host::Ref square;
    static inline bool isScaling = false;
    std::int32_t i = 0;
    host::Ref xScalings;  // text element
    host::Ref player;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onPointerPress() override;
    void onPointerRelease() override;
    void onFrame() override;
    void StopScaling();
};

}  // namespace game
