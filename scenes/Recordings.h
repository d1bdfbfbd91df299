#pragma once
// The game's own lines of a recording: where a session starts (seed, the
// store's keys, the adverts on offer) and what it ended in, as expectations,
// so that a replay checks itself.
#include <cstdint>

#include "host/game.h"
#include "host/recording.h"

namespace game {

void beginRecording(host::Recording& r, std::uint64_t seed, const host::Prefs& prefs);
void endRecording(host::Recording& r, host::Game& game);

}  // namespace game
