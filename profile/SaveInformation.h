#pragma once
// The profile loader: writes the default profile on the first run (keeping a
// skin already chosen in the skin shop), otherwise fills the three mirrors
// from the store and applies the attempts rule.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/script.h"

namespace game {

// The 17 keys of the saved profile with their first-run defaults, in the order
// the first run writes them.
const std::vector<std::pair<std::string, std::int32_t>>& profileDefaults();
std::vector<std::string> profileKeys();

class SaveInformation : public host::Script {
public:
    static inline std::int32_t highScore = 0;
    static inline std::int32_t money = 0;
    static inline std::int32_t xHearts = 0;
    // The tutorial asked for again from the settings; kept here, where the
    // attempts rule reads it, and named SpawnBombs::tutorialAgain in the level.
    static inline bool tutorialAgain = false;

    void onStart() override;
};

}  // namespace game
