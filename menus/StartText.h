#pragma once
// The start scene's caption: pulses from opaque to clear and back, one 255th a frame.
#include <cstdint>

#include "host/script.h"

namespace game {

class StartText : public host::Script {
public:
    void onFrame() override;

private:
    std::int32_t o = 255;  // opacity in 255ths
    std::int32_t i = 0;    // where it turns: 0 while fading out, 255 while fading in
};

}  // namespace game
