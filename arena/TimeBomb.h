#pragma once
// The time bomb: a catch runs the game at 0.6 speed for 3 s of game time.
#include <cstdint>
#include "host/script.h"

namespace game {

class TimeBomb : public host::Script {
public:
    host::Ref timePanel;
    static inline bool isActive = false;

    void onStart() override;
    void onFrame() override;
    void onCollisionBegin(host::Object& other) override;
    void TimeBombe();
    void Stop();
};

}  // namespace game
