/*
 * Publishes its object in a static that BigBarierButton drives through StopB1 and StopB2.
 */
#include "arena/BigBarierAnimation.h"

#include "arena/Params.h"

namespace game {

void BigBarierAnimation::onStart() {
    bigBarierAnim = object().ref();
    setParam(&object(), "BigBarier", 0);
}

}  // namespace game
