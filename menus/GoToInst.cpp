/*
 * Opens the configured page on the press itself, not on release.
 */
#include "menus/GoToInst.h"

#include "host/web.h"
#include "scenes/settings.h"

namespace game {

void GoToInst::onPointerPress() { web().open(settings::kSocialPageUrl); }

}  // namespace game
