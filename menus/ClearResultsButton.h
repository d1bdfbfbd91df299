#pragma once
// A button of the main menu that does nothing when pressed.
#include "host/script.h"

namespace game {

class ClearResultsButton : public host::Script {};

}  // namespace game
