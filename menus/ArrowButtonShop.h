#pragma once
// The booster shop's left arrow: back to page 1. It shows the right arrow
// exactly while page 1 is on show.
#include <cstdint>

#include "host/script.h"

namespace game {

class ArrowButtonShop : public host::Script {
public:
    static inline std::int32_t pageOfShop = 1;
    host::Ref arrowRight;
    host::Ref notEnoughText;

    void needs(host::Needs& n) const override;
    void onFrame() override;
    void onPointerPress() override;
    void Stop2To1();
};

}  // namespace game
