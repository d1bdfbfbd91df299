#pragma once
// The big-barrier booster button: a press spends one unit and raises the
// barrier above the floor for 7 s of game time, the last 2 s ending.
#include <cstdint>
#include "host/script.h"

namespace game {

class BigBarierButton : public host::Script {
public:
    host::Ref square;
    host::Ref xBariersText;  // text element
    host::Ref barier;
    host::Ref pol;
    static inline bool isBigBarier = false;
    static inline std::int32_t xBigBariers = 0;
    std::int32_t i = 0;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onPointerPress() override;
    void onPointerRelease() override;
    void onFrame() override;

    void StopBigBArier();
    void StopB1();
    void StopB2();
};

}  // namespace game
