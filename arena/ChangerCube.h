#pragma once
// Marks the indicator the changer shows while it runs; it does nothing itself.
#include "host/script.h"

namespace game {

class ChangerCube : public host::Script {};

}  // namespace game
