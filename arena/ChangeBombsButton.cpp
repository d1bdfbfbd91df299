#include "arena/ChangeBombsButton.h"

#include <string>

#include "arena/Booster.h"
#include "host/game.h"
#include "host/prefs.h"
#include "level/SpawnBombs.h"

namespace game {

namespace {
constexpr float kStep = 0.1f;
constexpr float kRunSeconds = 5;
}  // namespace

void ChangeBombsButton::needs(host::Needs& n) const {
    n("changeCube", changeCube);
    n("square", square);
    n("xChangersText", xChangersText);
    n("bombs", bombs);
}

void ChangeBombsButton::onStart() {
    setShown(changeCube, false);
    start(SpawnBoosters());
    // Cleared only after the first step: a changer left running by the last
    // scene still drops that one bomb, and this level's wave is not held up.
    isChangerActive = false;
}

void ChangeBombsButton::onPointerPress() {
    booster::pressed(find(square));
    booster::spendStored(prefs(), "xChangers", isChangerActive);
}

void ChangeBombsButton::onPointerRelease() { booster::released(find(square)); }

void ChangeBombsButton::onFrame() {
    setText(xChangersText, std::to_string(prefs().get("xChangers")));
    if (isChangerActive && i == 0) {
        i = 1;
        setShown(changeCube, true);
        after(kRunSeconds, &ChangeBombsButton::StopChanger);
    }
}

void ChangeBombsButton::StopChanger() {
    setShown(changeCube, false);
    isChangerActive = false;
    i = 0;
}

host::Sequence ChangeBombsButton::SpawnBoosters() {
    for (;;) {
        rand = random().range(0, 3);
        // A list shorter than four drops nothing for the entries it lacks.
        const auto k = static_cast<std::size_t>(rand);
        if (isChangerActive && k < bombs.size() && bombs[k]) {
            const float x = random().range(-kSpawnHalfWidth, kSpawnHalfWidth);
            game().instantiate(bombs[k], {x, kSpawnHeight, 0});
        }
        co_await host::wait(kStep);
    }
}

}  // namespace game
