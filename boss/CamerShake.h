#pragma once
// The boss scene's camera shake: four request flags, each with its own
// amplitude and length.
#include "host/script.h"

namespace game {

class CamerShake : public host::Script {
public:
    float power = 0;
    host::Ref cameraTransform;
    static inline bool bossTouchWall = false;
    static inline bool lazerShake = false;
    static inline bool shoot = false;
    static inline bool damageForBoss = false;
    host::Vec3 startPosition;

    void onStart() override;
    void onFrame() override;
    void StopShaking();

private:
    void shake(float amplitude, float seconds);
};

}  // namespace game
