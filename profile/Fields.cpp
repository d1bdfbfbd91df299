/*
 * Adds pointers to the profile's static mirrors to the table, so whoever uses an entry reaches the
 * live value, not a copy.
 */
#include "profile/Fields.h"

#include "profile/SaveInformation.h"

namespace game {

void profileFields(std::vector<Field>& out) {
    out.insert(out.end(), {
        // Hearts and money.
        {"SaveInformation.xHearts", &SaveInformation::xHearts},
        {"SaveInformation.money", &SaveInformation::money},
        {"SaveInformation.highScore", &SaveInformation::highScore},
    });
}

}  // namespace game
