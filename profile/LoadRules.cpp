#include "profile/LoadRules.h"

#include "host/escape.h"
#include "host/feel.h"

namespace game {

const std::vector<LoadRule>& loadRules() {
    static const std::vector<LoadRule> rules = {
        // The shop sells hearts up to three, and a level ends when none is left.
        {"xHearts", 0, 3, LoadRule::Outside::Nearest},
        // On/off settings: 1 on, 0 off. Sound, music and vibration are on
        // until changed; calm motion is off for any value but 1.
        {host::Feel::kSound, 0, 1, LoadRule::Outside::Default, 1},
        {host::Feel::kMusic, 0, 1, LoadRule::Outside::Default, 1},
        {host::Feel::kVibration, 0, 1, LoadRule::Outside::Default, 1},
        {host::Feel::kReduceMotion, 0, 1, LoadRule::Outside::Default, 0},
    };
    return rules;
}

std::vector<std::string> correctLoaded(host::Prefs& prefs) {
    std::vector<std::string> lines;
    for (const LoadRule& rule : loadRules()) {
        if (!prefs.has(rule.key)) continue;
        const std::int32_t stored = prefs.get(rule.key);
        if (stored >= rule.lo && stored <= rule.hi) continue;
        const std::int32_t used = rule.outside == LoadRule::Outside::Default ? rule.fallback
                                  : stored < rule.lo                          ? rule.lo
                                                                              : rule.hi;
        prefs.set(rule.key, used);
        lines.push_back("bombcube: the profile held " + host::shownQuoted(rule.key) + " = " + std::to_string(stored) +
                        ", outside " + std::to_string(rule.lo) + " to " + std::to_string(rule.hi) +
                        "; the game uses " + std::to_string(used));
    }
    return lines;
}

}  // namespace game
