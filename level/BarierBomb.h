#pragma once
// level/: the level director, bomb waves, bombs, the cube, hearts and pause.
// The barrier bomb: raises the small barrier over the cube when caught.
#include <cstdint>
#include "host/script.h"

namespace game {

class BarierBomb : public host::Script {
public:
    void onCollisionBegin(host::Object& other) override;
};

}  // namespace game
