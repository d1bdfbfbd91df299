#pragma once
// The booster shop's look, kept honest: the selection box is drawn only around
// a chosen good of page 1 while the list rests there, and the buy button only
// shows on page 1, where a purchase is possible. It changes no rule: the box
// keeps its place and the buy button its function.
#include <vector>

#include "host/script.h"

namespace game {

class ShopLook : public host::Script {
public:
    host::Ref selectBox;
    host::Ref buyButton;
    // The selection box's x on each good; a box anywhere else has chosen nothing.
    std::vector<float> goodsX;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
