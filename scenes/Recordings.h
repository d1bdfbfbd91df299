#pragma once
// The game's own lines of a recording: where a session starts (seed, the
// store's keys, the adverts on offer) and what it ended in, as expectations,
// so that a replay checks itself.
#include <cstdint>
#include <string>

#include "host/game.h"
#include "host/recording.h"

namespace game {

// `scene` is the scene the session opens with.
void beginRecording(host::Recording& r, std::uint64_t seed, const host::Prefs& prefs, const std::string& scene);
void endRecording(host::Recording& r, host::Game& game);

}  // namespace game
