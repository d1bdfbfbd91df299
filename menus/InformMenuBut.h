#pragma once
// Opens a page scene (the information page by default); shrinks while pressed.
#include <string>

#include "host/script.h"

namespace game {

class InformMenuBut : public host::Script {
public:
    float delta = 15;
    std::string name = "Information";

    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
