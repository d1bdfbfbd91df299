#pragma once
// Registers the right wall's animator and its renderer (under the name
// `wall2Rend`, which the wall fades use for this wall) and puts it at rest.
#include <cstdint>
#include "host/script.h"

namespace game {

class wall1Animation : public host::Script {
public:
    static inline host::Ref animW;
    static inline host::Ref wall2Rend;

    void onStart() override;
};

}  // namespace game
