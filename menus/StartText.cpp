/*
 * Moves o between 255 and 0; on reaching 255 it stays one extra frame while i turns.
 */
#include "menus/StartText.h"

#include "host/game.h"

namespace game {

void StartText::onFrame() {
    if (o > i) {
        --o;
    } else {
        i = 255;
        if (o > 254)
            i = 0;
        else
            ++o;
    }
    if (host::TextElement* t = object().text()) t->setColor({1, 1, 1, static_cast<float>(o) / 255.0f});
}

}  // namespace game
