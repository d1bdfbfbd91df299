#pragma once
// The big-barrier booster button.
#include <cstdint>
#include "host/script.h"

namespace game {

class BigBarierButton : public host::Script {
public:
    static inline bool isBigBarier = false;
    static inline std::int32_t xBigBariers = 0;
};

}  // namespace game
