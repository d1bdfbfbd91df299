#pragma once
// The bomb changer booster button; its start clears a changer flag left over from another scene.
#include <cstdint>
#include "host/script.h"

namespace game {

class ChangeBombsButton : public host::Script {
public:
    static inline bool isChangerActive = false;

    void onStart() override;
};

}  // namespace game
