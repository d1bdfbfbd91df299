/*
 * Prepares the stored profile as a scene starts. A first run gets the defaults and goes straight
 * to the level scene; otherwise the static mirrors are filled from the store before the attempts
 * rule may change it.
 */
#include "profile/SaveInformation.h"

#include <algorithm>

#include "host/game.h"
#include "host/prefs.h"
#include "profile/Skins.h"

namespace game {

const std::vector<std::pair<std::string, std::int32_t>>& profileDefaults() {
    // Built once on the first call, so the returned reference stays good for the rest of the run.
    static const std::vector<std::pair<std::string, std::int32_t>> defaults{
        {"HighScore", 0},   {"Money", 0},       {"xHearts", 1},        {"Attemps", 3},       {"GreenBlock", 0},
        {"YellowBlock", 2}, {"OrrangeBlock", 0}, {"PinkBlock", 0},      {"BlueBlock", 0},     {"PurpleBlock", 0},
        {"DarkBlueBlock", 0}, {"DarkGreenBlock", 0}, {"Level", 0},      {"xBigBariers", 1},   {"xChangers", 1},
        {"xScalings", 1},   {"Deathes", 0},
    };
    return defaults;
}

std::vector<std::string> profileKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : profileDefaults()) keys.push_back(key);
    return keys;
}

namespace {
bool isSkinKey(const std::string& key) {
    return std::any_of(kSkins.begin(), kSkins.end(), [&](const Skin& s) { return key == s.key; });
}
}  // namespace

void SaveInformation::onStart() {
    auto& store = prefs();
    // One of these keys is enough to keep the profile from being overwritten; a store with only
    // skin or settings keys still counts as a first run.
    const bool present = store.has("HighScore") || store.has("Money") || store.has("xHearts");
    if (!present) {
        // The skin shop can be used before the first level run; a choice made
        // there is kept instead of being set back to yellow.
        const bool skinChosen = std::any_of(kSkins.begin(), kSkins.end(),
                                            [&](const Skin& s) { return store.get(s.key) == 2; });
        // A chosen skin leaves every skin key alone, since YellowBlock's default of 2 beside
        // another 2 would mark two skins as chosen.
        for (const auto& [key, value] : profileDefaults())
            if (!(skinChosen && isSkinKey(key))) store.set(key, value);
        game().loadScene("1lvl");
        // The mirrors are not filled on this path.
        return;
    }
    highScore = store.get("HighScore");
    money = store.get("Money");
    xHearts = store.get("xHearts");
    // The tutorial asked for again changes nothing stored.
    if (store.get("Attemps") <= 1 && !tutorialAgain) {
        // A stored count of 1 or 0 goes back to level 1 with 3 attempts; a count of 2 leaves both
        // keys as they are.
        store.set("Level", 1);
        store.set("Attemps", 3);
    }
}

}  // namespace game
