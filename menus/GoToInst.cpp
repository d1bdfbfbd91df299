/*
 * Hands the configured page address to the host on press.
 */
#include "menus/GoToInst.h"

#include "host/web.h"
#include "profile/settings.h"

namespace game {

void GoToInst::onPointerPress() { web().open(settings::kSocialPageUrl); }

}  // namespace game
