#pragma once
// The main menu's play button: shows the stored high score and money, and
// starts the bomb levels at the stored level.
#include "host/script.h"

namespace game {

class PlayButtonMainMenu : public host::Script {
public:
    host::Ref highScoreText;  // text element
    host::Ref moneyText;      // text element

    void needs(host::Needs& n) const override;
    void onFrame() override;
    void onPointerPress() override;
    void onPointerRelease() override;
};

}  // namespace game
