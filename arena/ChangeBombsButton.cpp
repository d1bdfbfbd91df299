#include "arena/ChangeBombsButton.h"

namespace game {

// A changer still running when the last level scene was left must not keep
// this level's wave from dropping bombs.
void ChangeBombsButton::onStart() { isChangerActive = false; }

}  // namespace game
