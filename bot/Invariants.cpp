/*
 * Tests the game's state in a fixed order and stops at the first failure: stored keys, chosen
 * skin, live counters, falls in money, then time scale. The checker remembers between calls
 * whether the skin shop has appeared and the last accepted money, so one instance has to follow a
 * run frame by frame.
 */
#include "bot/Invariants.h"

#include <array>
#include <limits>

#include "arena/BigBarierButton.h"
#include "host/prefs.h"
#include "profile/SaveInformation.h"

namespace bot {

namespace {

// Both ends are allowed. The bounds are 64-bit, so they compare with the value without narrowing
// it.
struct Range {
    const char* key;
    std::int64_t lo, hi;
};
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::array<Range, 13> kRanges{{
    {"HighScore", 0, kMax},  {"Money", 0, kMax},     {"xHearts", 1, 3},     {"Attemps", 0, 3},
    {"Level", 0, 5},         {"xBigBariers", 0, kMax}, {"xChangers", 0, kMax}, {"xScalings", 0, kMax},
    {"Deathes", 0, 4},       {"Sound", 0, 1},
    // The player's switches: the game writes only 0 or 1.
    {"Music", 0, 1},         {"Vibration", 0, 1},     {"ReduceMotion", 0, 1},
    // The skin flags are checked apart: 0 or 2.
}};
constexpr std::array<const char*, 8> kSkins{"GreenBlock", "YellowBlock", "OrrangeBlock", "PinkBlock",
                                           "BlueBlock",  "PurpleBlock", "DarkBlueBlock", "DarkGreenBlock"};

}  // namespace

// Skin flags are matched first because they have no row in the ranges. Level 5 passes, while Level
// 6 gives "out of its range 0..5: 6".
std::optional<std::string> keyProblem(const std::string& key, std::int64_t value) {
    for (const char* skin : kSkins)
        if (key == skin) {
            if (value == 0 || value == 2) return std::nullopt;
            return "a skin flag holds 0 or 2, not " + std::to_string(value);
        }
    for (const Range& r : kRanges) {
        if (key != r.key) continue;
        if (value >= r.lo && value <= r.hi) return std::nullopt;
        return "out of its range " + std::to_string(r.lo) + ".." + std::to_string(r.hi) + ": " + std::to_string(value);
    }
    return "not a key of the profile (value " + std::to_string(value) + ")";
}

std::optional<Broken> Invariants::check(host::Game& g) {
    const std::uint64_t frame = g.frameCount();
    auto broken = [&](std::string key, std::string detail) { return Broken{frame, std::move(key), std::move(detail)}; };
    const auto& store = g.prefs().all();
    for (const auto& [key, value] : store)
        if (auto problem = keyProblem(key, value)) return broken(key, *problem);

    if (g.sceneName() == "CustomShop") skinShopShown_ = true;
    // Once set, this stays on in every later scene. A skin key absent from the store counts as not
    // chosen, so an empty store fails here with 0.
    if (skinShopShown_) {
        int chosen = 0;
        for (const char* skin : kSkins) {
            auto it = store.find(skin);
            chosen += it != store.end() && it->second == 2;
        }
        if (chosen != 1) return broken("skin flags", std::to_string(chosen) + " skins chosen, not 1");
    }

    if (game::BigBarierButton::xBigBariers < 0)
        return broken("BigBarierButton.xBigBariers", std::to_string(game::BigBarierButton::xBigBariers));
    if (game::SaveInformation::money < 0)
        return broken("SaveInformation.money", std::to_string(game::SaveInformation::money));
    // Money only falls by a purchase; any other fall is a sum that wrapped.
    if (auto it = store.find("Money"); it != store.end()) {
        // The first sighting only sets the baseline. A fall from 500 to 200 in the Shop is
        // accepted and 200 becomes the new baseline; elsewhere the return comes before the update,
        // so 500 stays and the next call compares with it again.
        if (lastMoney_ && it->second < *lastMoney_ && g.sceneName() != "Shop")
            return broken("Money", "fell from " + std::to_string(*lastMoney_) + " to " + std::to_string(it->second) +
                                       " in \"" + g.sceneName() + "\"");
        lastMoney_ = it->second;
    }

    const float s = g.timeScale();
    // Exact comparison: the scale has to be the very float 0.6f, so one reached by gradual steps
    // could fail by a rounding error.
    if (s != 0 && s != 0.6f && s != 1) return broken("time scale", std::to_string(s));
    return std::nullopt;
}

}  // namespace bot
