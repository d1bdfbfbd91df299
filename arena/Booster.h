#pragma once
// What the booster buttons do alike: the square's press feedback, and a press
// that spends one unit of the booster's stock and starts it, unless the run is
// over (the buttons stay beside the lose panel) or the booster already runs.
#include <cstdint>

#include "host/prefs.h"
#include "host/press.h"
#include "host/scene.h"
#include "level/RedBomb.h"

namespace game::booster {

inline void pressed(host::Object* square) { host::pressFeedback(square, host::kBoosterStep); }
inline void released(host::Object* square) { host::releaseFeedback(square, host::kBoosterStep); }

// Spends from the stock the store holds under `key`, read at the press.
inline void spendStored(host::Prefs& store, const char* key, bool& running) {
    if (RedBomb::lose) return;
    const std::int32_t stock = store.get(key);
    if (stock >= 1 && !running) {
        store.set(key, stock - 1);
        running = true;
    }
}

// Spends from a copy of the stock taken when the scene started, and stores
// the copy.
inline void spendCopy(host::Prefs& store, const char* key, std::int32_t& stock, bool& running) {
    if (RedBomb::lose) return;
    if (stock >= 1 && !running) {
        running = true;
        stock = stock - 1;
        store.set(key, stock);
    }
}

}  // namespace game::booster
