/*
 * Judges the game's state after a frame and returns the first thing wrong as text, or an empty
 * string. Stored values are held against a table of ranges while the chosen skins are counted; the
 * skin count, the money field and the time scale follow.
 */
#include "fuzz/Invariants.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "host/game.h"
#include "host/prefs.h"
#include "profile/SaveInformation.h"

namespace fuzz {
namespace {

struct Range {
    std::int64_t lo, hi;
};

// For keys with this upper bound only a negative value can fail, which is how a wrapped sum would
// show.
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

const std::map<std::string, Range>& keyRanges() {
    static const std::map<std::string, Range> ranges = {
        {"HighScore", {0, kMax}},    {"Money", {0, kMax}},          {"xHearts", {1, 3}},
        {"Attemps", {0, 3}},         {"GreenBlock", {0, 2}},        {"YellowBlock", {0, 2}},
        {"OrrangeBlock", {0, 2}},    {"PinkBlock", {0, 2}},         {"BlueBlock", {0, 2}},
        {"PurpleBlock", {0, 2}},     {"DarkBlueBlock", {0, 2}},     {"DarkGreenBlock", {0, 2}},
        {"Level", {0, 5}},           {"xBigBariers", {0, kMax}},    {"xChangers", {0, kMax}},
        {"xScalings", {0, kMax}},    {"Deathes", {0, 4}},           {"Sound", {0, 1}},
        {"Music", {0, 1}},           {"Vibration", {0, 1}},         {"ReduceMotion", {0, 1}},
    };
    return ranges;
}

// The length test keeps compare's start position in range and leaves out a key that is just
// "Block".
bool isSkin(const std::string& key) { return key.size() > 5 && key.compare(key.size() - 5, 5, "Block") == 0; }

}  // namespace

std::string brokenInvariant(host::Game& game, bool skinShopShown) {
    int chosen = 0;
    for (const auto& [key, value] : game.prefs().all()) {
        if (isSkin(key) && value == 2) ++chosen;
        auto it = keyRanges().find(key);
        if (it == keyRanges().end()) continue;  // a key of a later version is not this one's to judge
        if (value < it->second.lo || value > it->second.hi) return key + " = " + std::to_string(value);
        // The range 0 to 2 lets 1 through, so GreenBlock = 1 is caught here.
        if (isSkin(key) && value == 1) return key + " = 1";
    }
    if (skinShopShown && chosen != 1) return std::to_string(chosen) + " skins chosen";
    if (game::SaveInformation::money < 0) return "SaveInformation.money = " + std::to_string(game::SaveInformation::money);
    const float s = game.timeScale();
    // Compared exactly: a value merely close to 0.6f counts as broken.
    if (s != 0.0f && s != 0.6f && s != 1.0f) return "time scale " + std::to_string(s);
    return {};
}

}  // namespace fuzz
