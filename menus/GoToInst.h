#pragma once
// Opens the maker's social-media page in the browser.
#include "host/script.h"

namespace game {

class GoToInst : public host::Script {
public:
    void onPointerPress() override;
};

}  // namespace game
