/*
 * Shifts both pieces by -0.07 in x on press and by the same amount back on release, so a full
 * press leaves them where they were.
 */
#include "menus/BackButtonShop.h"

#include "host/game.h"

namespace game {

void BackButtonShop::slide(float dx) const {
    // A piece that is not found is skipped and the other still moves.
    for (host::Ref r : {backBox, backBox1})
        if (host::Object* o = find(r)) {
            const host::Vec3 p = o->position();
            o->setPosition({p.x + dx, p.y, p.z});
        }
}

void BackButtonShop::onPointerPress() {
    slide(-0.07f);
    game().loadScene("MainMenu");
}

void BackButtonShop::onPointerRelease() { slide(0.07f); }

}  // namespace game
