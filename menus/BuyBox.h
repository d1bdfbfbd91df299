#pragma once
// A good of the booster shop or a tile of the skin shop: a press moves the
// scene's selection box onto it.
#include "host/script.h"

namespace game {

class BuyBox : public host::Script {
public:
    host::Ref selectBox;
    float x = 0;  // world x the box moves to; the shops recognise a good by it exactly
    float y = 0;

    // The depth the selection box always sits at.
    static constexpr float kBoxDepth = 5.65f;

    void needs(host::Needs& n) const override;
    void onPointerPress() override;
};

}  // namespace game
