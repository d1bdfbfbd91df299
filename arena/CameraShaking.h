#pragma once
// Shakes the main camera while a shake is requested; stronger with the score and after a hit.
#include <cstdint>
#include "host/script.h"

namespace game {

class CameraShaking : public host::Script {
public:
    float power = 0.1f;
    host::Ref cameraTransform;
    static inline bool shouldShake = false;

    void onStart() override;
    void onFrame() override;
    void StopShaking();

    // The amplitude (and burst length in seconds) for a shake frame.
    static float amplitude(bool shooting, std::int32_t score);

private:
    host::Vec3 startPosition;
};

}  // namespace game
