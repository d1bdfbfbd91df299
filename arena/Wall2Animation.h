#pragma once
// Registers the left wall's animator and its renderer (under the name
// `wall1Rend`, which the wall fades use for this wall) and puts it at rest.
#include <cstdint>
#include "host/script.h"

namespace game {

class Wall2Animation : public host::Script {
public:
    static inline host::Ref animW2;
    static inline host::Ref wall1Rend;

    void onStart() override;
};

}  // namespace game
