#pragma once
// The player's cube in the boss arena.
#include <cstdint>
#include "host/script.h"

namespace game {

class TapCubik : public host::Script {
public:
    static inline std::int32_t bossSTAGE = 0;
    static inline float mousPPX = 8.28f;
    static inline float mous_PPX = -8.28f;
    static inline float mousPPXy = 3.75f;
    static inline float mous_PPXy = -3.75f;
    static inline bool bossLOSE = false;
    static inline bool loseB = false;
    static inline bool win = false;
};

}  // namespace game
