#pragma once
// A homing bullet of stage 2: chases the player for a while, then flies once
// to a fixed spot and stays there.
#include <cstdint>

#include "host/script.h"

namespace game {

class Bullet : public host::Script {
public:
    float speed = 5;
    float startWaittime = 0;
    float waitTime = 0;
    host::Ref player;
    host::Ref ps;
    host::Ref spot;
    host::Vec2 vector;
    std::int32_t i = 0;
    float rotZ = 0;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onFrame() override;
    void onCollisionBegin(host::Object& other) override;

private:
    void aimAt(host::Vec2 target);
};

}  // namespace game
