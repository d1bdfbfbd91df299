#pragma once
// What the booster shop's two arrows share: the list's slide by its "rt" parameter.
#include <cstdint>

#include "host/game.h"
#include "menus/ShopEffects.h"

namespace game {

// "rt": 1 resting on page 1, 2 sliding to page 2, 3 resting on page 2, 4 sliding back.
inline void setShopListState(host::Game& g, std::int32_t rt) {
    if (host::Object* list = g.find(ShopList::anim))
        if (host::Animator* a = list->animator()) a->setInteger("rt", rt);
}

// The slide takes this long; the page itself changes at the press.
inline constexpr float kPageSlideSeconds = 0.4f;

}  // namespace game
