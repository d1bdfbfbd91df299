#include "arena/CameraShaking.h"

#include "host/game.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"

namespace game {

// Score limits are inclusive: 109 gives 0.06, 110 gives 0.075.
float CameraShaking::amplitude(bool shooting, std::int32_t score) {
    if (shooting) return 0.15f;
    if (score <= 50) return 0.05f;
    if (score <= 109) return 0.06f;
    return 0.075f;
}

void CameraShaking::onStart() {
    host::Object* camera = game().mainCamera();
    cameraTransform = camera ? camera->ref() : host::Ref{};
    if (camera) startPosition = camera->localPosition();
}

void CameraShaking::onFrame() {
    // A shake lasts a span of game time: while that stands still (paused, or
    // the run lost) the camera stands still too, rather than shaking for ever
    // behind the panel; it shakes on when time runs again.
    if (!shouldShake || game().timeScale() == 0) return;
    power = amplitude(RedBomb::shooting, SpawnBombs::score);
    if (host::Object* camera = find(cameraTransform))
        camera->setLocalPosition(startPosition + random().insideUnitSphere() * power);
    after(power, &CameraShaking::StopShaking);
}

void CameraShaking::StopShaking() { shouldShake = false; }

}  // namespace game
