#pragma once
// What the game's scenes offer the platform: which button pauses play, which
// resumes it, which the back key taps, where it steps back by itself, and
// where it quits.
#include "host/session.h"

namespace game {

host::Controls controls();

}  // namespace game
