#include "scenes/Game.h"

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
    return setup;
}

}  // namespace game
