#pragma once
// A button with press feedback and no action.
#include "host/script.h"

namespace game {

class Button : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
