#include "menus/PlayButtonMainMenu.h"

#include "host/game.h"
#include "host/prefs.h"
#include "profile/Texts.h"

namespace game {

void PlayButtonMainMenu::needs(host::Needs& n) const {
    n("highScoreText", highScoreText);
    n("moneyText", moneyText);
}

// Read from the store every frame, so money paid while the menu is up (a
// rewarded advert finishing late) shows at once.
void PlayButtonMainMenu::onFrame() {
    setText(highScoreText, withNumber("High Score: ", prefs().get("HighScore")));
    setText(moneyText, withNumber("$ ", prefs().get("Money")));
}

}  // namespace game
