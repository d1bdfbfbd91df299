#include "menus/InformMenuBut.h"

#include "host/game.h"

namespace game {

// This button keeps its third scale component.
void InformMenuBut::onPointerPress() {
    const host::Vec3 s = object().localScale();
    object().setLocalScale({s.x - delta, s.y - delta, s.z});
}

void InformMenuBut::onPointerRelease() {
    const host::Vec3 s = object().localScale();
    object().setLocalScale({s.x + delta, s.y + delta, s.z});
    game().loadScene(name);  // the host refuses a name it does not know
}

}  // namespace game
