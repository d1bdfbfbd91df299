#pragma once
// The lose table: shown once the fight is lost; pays the run's score into the
// money once, raises the high score, and offers a rewarded advert when there
// is no score to pay.
#include <cstdint>

#include "host/ads.h"
#include "host/script.h"

namespace game {

class LoseTable : public host::Script {
public:
    host::Ref loseTable;
    host::Ref highScoreText;  // text element
    host::Ref moneyTXT;       // text element
    host::Ref hpBar;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onFrame() override;
    static void HandleShowResult(host::ShowResult result);

private:
    std::int32_t i = 0;
};

}  // namespace game
