#pragma once
// Back to the main menu, with time running again.
#include "host/script.h"

namespace game {

class ButtonHome : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;

    // What a release does: time runs again and the main menu loads.
    static void GoHome(host::Game& game);
};

}  // namespace game
