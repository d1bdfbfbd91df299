#include "menus/SetMaterial.h"

#include "host/game.h"
#include "host/prefs.h"
#include "profile/Skins.h"

namespace game {

void SetMaterial::needs(host::Needs& n) const {
    n("yellowGlow", yellowGlow);
    n("greenGlow", greenGlow);
    n("orrangeGlow", orrangeGlow);
    n("blueGlow", blueGlow);
    n("pinkGlow", pinkGlow);
    n("darkBlueGlow", darkBlueGlow);
    n("purpleGlow", purpleGlow);
    n("darkGreenGlow", darkGreenGlow);
}

// A choice made later shows from the cube's next creation. Where several keys
// hold 2 the last in skin order wins; where none does the cube keeps its own.
void SetMaterial::onCreate() {
    host::Renderer* own = object().renderer();
    if (!own) return;
    const std::optional<host::Material>* materials[] = {&yellowGlow, &greenGlow,  &orrangeGlow, &blueGlow,
                                                        &pinkGlow,   &darkBlueGlow, &purpleGlow, &darkGreenGlow};
    for (std::size_t k = 0; k < kSkins.size(); ++k)
        if (prefs().get(kSkins[k].key) == 2 && *materials[k]) own->copyMaterial(**materials[k]);
}

}  // namespace game
