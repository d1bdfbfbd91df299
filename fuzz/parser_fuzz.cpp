// The driver's script reader on any bytes: it reads them or names what is
// wrong, and never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/feel.h"
#include "host/headless/parser.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Game.h"

namespace {

const host::headless::Vocabulary& vocabulary() {
    static const std::vector<game::Field> fields = game::makeGame().fields;
    static const host::headless::Vocabulary v = [] {
        host::headless::Vocabulary v;
        for (const host::SceneDef& s : game::makeGame().scenes) v.scenes.push_back(s.name);
        v.keys = game::profileKeys();
        for (const char* k : host::Feel::kKeys) v.keys.push_back(k);
        v.fields = &fields;
        return v;
    }();
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::headless::Parsed parsed = host::headless::parseScript("fuzz.play", text, vocabulary());
    // A script is either read whole or refused with its place.
    if (parsed.error.empty() == false && parsed.error.rfind("fuzz.play:", 0) != 0) __builtin_trap();
    return 0;
}
