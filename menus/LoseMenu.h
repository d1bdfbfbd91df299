#pragma once
// The lose menu: books a lost run and shows its score, money, attempts and advert reward.
#include <cstdint>
#include "host/ads.h"
#include "host/script.h"

namespace game {

class LoseMenu : public host::Script {
public:
    host::Ref scoreText;
    host::Ref pauseButton;
    host::Ref loseTable;
    host::Ref loseScore;
    host::Ref highscore;
    host::Ref money;
    host::Ref playbut;
    host::Ref shopbut;
    host::Ref wtchadbut;
    host::Ref admontext;
    host::Ref scoreTxt;       // text element
    host::Ref highScoreText;  // text element
    host::Ref moneyAfterLose; // text element
    host::Ref timePanel;
    host::Ref atText;         // text element
    host::Ref wtchAdMOnText;  // text element
    host::Ref attemps;
    static inline std::int32_t plusWatchMon = 0;

    void onStart() override;
    void onFrame() override;
    static void HandleShowResult(host::ShowResult result);

private:
    std::int32_t i = 0;
    std::int32_t o = 0;
};

}  // namespace game
