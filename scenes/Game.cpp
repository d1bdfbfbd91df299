#include "scenes/Game.h"

#include "host/game.h"

#include "profile/Fields.h"
#include "profile/LoadRules.h"
#include "profile/SaveInformation.h"
#include "scenes/Controls.h"
#include "scenes/Scenes.h"

namespace game {

std::vector<Field> classWideFields() {
    std::vector<Field> fields;
    levelFields(fields);
    menusFields(fields);
    profileFields(fields);
    arenaFields(fields);
    bossFields(fields);
    return fields;
}

host::GameSetup makeGame() {
    host::GameSetup setup;
    setup.scenes = scenes();
    setup.startScene = startScene();
    setup.controls = controls();
    setup.fields = classWideFields();
    setup.keys = profileKeys();
    setup.correctLoaded = correctLoaded;
    // A run keeps copies of money, high score and hearts from its start: it
    // ends at the main menu, so they cannot write over what was earned elsewhere.
    setup.profileChangedElsewhere = [](host::Game& g) {
        if (g.sceneName() == "1lvl" || g.sceneName() == "Boss") g.loadScene("MainMenu");
    };
    return setup;
}

}  // namespace game
