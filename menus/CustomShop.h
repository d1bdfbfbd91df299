#pragma once
// The skin shop: opens with the selection box on the chosen skin and stores
// the skin under the box as the chosen one, every frame.
#include "host/script.h"

namespace game {

class CustomShop : public host::Script {
public:
    host::Ref selectBox;

    void needs(host::Needs& n) const override;
    void onCreate() override;
    void onFrame() override;
};

}  // namespace game
