#pragma once
// What a profile file may hold that the game reads otherwise: a few keys have a
// range the game depends on, and a value found outside it (another program, an
// older build, a hand edit) is corrected as the file is opened. Every other key
// is read as it is stored.
#include <cstdint>
#include <string>
#include <vector>

#include "host/prefs.h"

namespace game {

struct LoadRule {
    enum class Outside {
        Nearest,  // brought to the nearer end of the range
        Default,  // read as the key's default
    };
    const char* key;
    std::int32_t lo, hi;
    Outside outside;
    std::int32_t fallback = 0;  // the default, for Outside::Default
};

const std::vector<LoadRule>& loadRules();

// Applies the rules to the values just loaded from a file and returns a line
// for each value corrected (the key, what was stored, what is used). The
// corrected value is written back at the next commit. Absent keys stay absent.
std::vector<std::string> correctLoaded(host::Prefs& prefs);

}  // namespace game
