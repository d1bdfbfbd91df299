#pragma once
// The shop's back button: its two pieces slide on press, and the press already
// goes back to the main menu.
#include "host/script.h"

namespace game {

class BackButtonShop : public host::Script {
public:
    host::Ref backBox;
    host::Ref backBox1;

    void onPointerPress() override;
    void onPointerRelease() override;

private:
    void slide(float dx) const;
};

}  // namespace game
