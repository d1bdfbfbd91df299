#pragma once
// Plays the bomb levels again from level 1.
#include "host/script.h"

namespace game {

class PalybUT : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
