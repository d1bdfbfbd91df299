#include "menus/CustomShop.h"

#include "host/game.h"
#include "host/prefs.h"
#include "menus/BuyBox.h"
#include "profile/Skins.h"

namespace game {

void CustomShop::needs(host::Needs& n) const { n("selectBox", selectBox); }

// Where several keys hold 2 (a damaged store), the last of them wins.
void CustomShop::onCreate() {
    host::Object* box = find(selectBox);
    if (!box) return;
    for (const Skin& s : kSkins)
        if (prefs().get(s.key) == 2) box->setPosition({s.x, s.y, BuyBox::kBoxDepth});
}

// Exact comparison: a box beside every tile's place stores nothing and the
// choice stays as it was.
void CustomShop::onFrame() {
    const host::Object* box = find(selectBox);
    if (!box) return;
    const host::Vec3 p = box->position();
    for (const Skin& s : kSkins) {
        if (p.x != s.x || p.y != s.y) continue;
        prefs().set(s.key, 2);
        for (const Skin& other : kSkins)
            if (&other != &s) prefs().set(other.key, 0);
    }
}

}  // namespace game
