#pragma once
// The resume button of the pause panel.
#include <cstdint>
#include "host/script.h"

namespace game {

class ResumeButton : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
