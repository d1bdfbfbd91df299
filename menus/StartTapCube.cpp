#include "menus/StartTapCube.h"

#include "host/game.h"

namespace game {

void StartTapCube::needs(host::Needs& n) const { n("transCub", transCub); }

void StartTapCube::cover(float alpha) const {
    if (host::Object* o = find(transCub))
        if (host::Renderer* r = o->renderer()) r->setColor({0, 0, 0, alpha});
}

void StartTapCube::onCreate() { cover(0); }

void StartTapCube::onPointerRelease() { Trans(); }

void StartTapCube::Trans() { start(Tr()); }

// Each fade tests for the end before it steps, so two fades running side by
// side still stop at 255; the last opacity drawn is 254/255.
host::Sequence StartTapCube::Tr() {
    while (true) {
        if (i == 255) {
            game().loadScene("MainMenu");
            co_return;
        }
        cover(static_cast<float>(i) / 255.0f);
        ++i;
        co_await host::wait(0.005f);
    }
}

}  // namespace game
