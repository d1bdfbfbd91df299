#pragma once
// Registers the big barrier's animator and puts it at rest.
#include <cstdint>
#include "host/script.h"

namespace game {

class BigBarierAnimation : public host::Script {
public:
    static inline host::Ref bigBarierAnim;

    void onStart() override;
};

}  // namespace game
