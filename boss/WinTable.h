#pragma once
// The win table: shown once the boss is beaten; until then it keeps the
// fight's display up.
#include "host/script.h"

namespace game {

class WinTable : public host::Script {
public:
    host::Ref winTable;
    host::Ref hpBar;
    host::Ref pauseButton;
    host::Ref kursor;
    host::Ref damageLine;
    host::Ref boss;
    host::Ref moneyTXT;      // text element
    host::Ref highScoreTxt;  // text element

    void needs(host::Needs& n) const override;
    void onFrame() override;
};

}  // namespace game
