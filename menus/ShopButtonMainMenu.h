#pragma once
// Opens the booster shop on its first page.
#include "host/script.h"

namespace game {

class ShopButtonMainMenu : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
