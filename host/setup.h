#pragma once
// What an entry point (the window, the script driver, the browser page, the
// player bot) needs of a game, handed over in one piece so the host knows
// nothing else of it.
#include <functional>
#include <string>
#include <vector>

#include "host/fields.h"
#include "host/prefs.h"
#include "host/scene.h"
#include "host/session.h"

namespace host {

class Game;

struct GameSetup {
    std::vector<SceneDef> scenes;
    std::string startScene;          // the scene the program opens
    Controls controls;               // pause, resume, back, the tap keys
    std::vector<Field> fields;       // every class-wide field, in a fixed order
    std::vector<std::string> keys;   // the stored keys a script may name
    // Brings values just loaded from a store into the ranges the game reads
    // them in; a line for each value corrected, for the caller to show.
    std::function<std::vector<std::string>(Prefs&)> correctLoaded;
    // The store was changed under the game (another browser tab played the
    // profile): whatever holds a copy read before is left for a place that
    // reads the store afresh.
    std::function<void(Game&)> profileChangedElsewhere;
};

}  // namespace host
