#pragma once
// Plays the saved level again.
#include "host/script.h"

namespace game {

class ButtonPlay : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
