#pragma once
// From the booster shop back to the main menu.
#include "host/script.h"

namespace game {

class ShopButton : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
