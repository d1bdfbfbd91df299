#pragma once
// The red bomb: scores when it lands, costs a heart when it hits the cube.
#include <cstdint>
#include "host/script.h"

namespace game {

class RedBomb : public host::Script {
public:
    static inline bool lose = false;
    static inline std::int32_t lifes = 0;
    static inline bool shooting = false;

    void onCreate() override;
    void onFrame() override;
    void onCollisionBegin(host::Object& other) override;
};

}  // namespace game
