#pragma once
// Opens the skin shop.
#include "host/script.h"

namespace game {

class CustomButtonMainMenu : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
