/*
 * Publishes one object twice: animW2 for its animator, wall1Rend for its colour.
 */
#include "arena/Wall2Animation.h"

#include "arena/Params.h"

namespace game {

void Wall2Animation::onStart() {
    animW2 = object().ref();
    wall1Rend = object().ref();
    setParam(&object(), "wall2", 1);
}

}  // namespace game
