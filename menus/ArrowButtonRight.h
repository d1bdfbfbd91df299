#pragma once
// The booster shop's right arrow: on to page 2. It shows the left arrow
// exactly while page 1 is not on show.
#include "host/script.h"

namespace game {

class ArrowButtonRight : public host::Script {
public:
    host::Ref arrowLeft;
    host::Ref notEnoughText;

    void needs(host::Needs& n) const override;
    void onFrame() override;
    void onPointerPress() override;
    void Stop1To2();
};

}  // namespace game
