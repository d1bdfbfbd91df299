/*
 * Points both static references at this same object on start.
 */
#include "arena/wall1Animation.h"

#include "arena/Params.h"

namespace game {

void wall1Animation::onStart() {
    animW = object().ref();
    wall2Rend = object().ref();
    // Zero would mean the wall is moving.
    setParam(&object(), "wall1", 1);
}

}  // namespace game
