#pragma once
// Registers the booster shop list's animator.
#include "host/script.h"

namespace game {

class ShopList : public host::Script {
public:
    static inline host::Ref anim;

    void onStart() override;
};

}  // namespace game
