// The class-wide fields of the level, for the table in profile/Fields.h.
#include "profile/Fields.h"

#include "level/MoneyBomb.h"
#include "level/PauseButton.h"
#include "level/PlayerMovingCube.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "level/TapCube.h"

namespace game {

void levelFields(std::vector<Field>& out) {
    out.insert(out.end(), {
        // Run outcome and pause.
        {"RedBomb.lose", &RedBomb::lose},
        {"PauseButton.pause", &PauseButton::pause},
        {"PauseButton.i", &PauseButton::i},
        {"RedBomb.shooting", &RedBomb::shooting},
        // Level and score.
        {"SpawnBombs.level", &SpawnBombs::level},
        {"SpawnBombs.score", &SpawnBombs::score},
        {"SpawnBombs.tutorialAgain", &SpawnBombs::tutorialAgain},
        // Hearts and money.
        {"RedBomb.lifes", &RedBomb::lifes},
        {"MoneyBomb.plus", &MoneyBomb::plus},
        {"TapCube.moneyBomb", &TapCube::moneyBomb},
        // Cube bounds and walls.
        {"PlayerMovingCube.mousPPX", &PlayerMovingCube::mousPPX},
        {"PlayerMovingCube.mous_PPX", &PlayerMovingCube::mous_PPX},
    });
}

}  // namespace game
