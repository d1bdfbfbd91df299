#include "scenes/Recordings.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <variant>

#include "host/feel.h"
#include "host/escape.h"
#include "host/prefs.h"
#include "host/session.h"
#include "host/version.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Scenes.h"

namespace game {

namespace {
// A key the driver does not know would stop the replay: it is kept as a note,
// escaped, so that no byte of it can end the note's line.
bool known(const std::string& key) {
    const std::vector<std::string> keys = profileKeys();
    return host::Feel::isKey(key) || std::find(keys.begin(), keys.end(), key) != keys.end();
}
std::string note(const std::string& command, const std::string& key) {
    return "# unknown key: " + command + host::shown(key);
}

std::string number(float f) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
}
}  // namespace

void beginRecording(host::Recording& r, std::uint64_t seed, const host::Prefs& prefs, const std::string& scene) {
    r.header(host::recordingHeader());
    r.header("seed " + std::to_string(seed));
    for (const auto& [key, value] : prefs.all())
        r.header((known(key) ? "pref " + key : note("pref ", key)) + " " + std::to_string(value));
    // The window's house adverts are ready for every placement once initialised.
    r.header("ads ready rewardedVideo yes");
    r.header("ads ready video yes");
    r.header(scene == startScene() ? std::string("start") : "load " + scene);
}

void endRecording(host::Recording& r, host::Game& game) {
    r.footer("# where the session ended");
    if (!game.sceneName().empty()) r.footer("expect scene " + game.sceneName());
    // The player's cube, wherever the scene has one: where the pointer left it.
    if (const host::Object* p = game.findByName("player"); p && !p->destroyed())
        r.footer("expect pos player " + number(p->position().x) + " " + number(p->position().y) + " 0.0001");
    for (const auto& [key, value] : game.prefs().all())
        r.footer((known(key) ? "expect pref " + key : note("expect pref ", key)) + " " + std::to_string(value));
    for (const Field& f : classWideFields()) {
        std::string value = fieldText(f, &game);
        // The driver takes a colour as four numbers.
        if (std::holds_alternative<host::Color*>(f.ptr)) {
            const host::Color c = *std::get<host::Color*>(f.ptr);
            value = number(c.r) + " " + number(c.g) + " " + number(c.b) + " " + number(c.a);
        }
        r.footer("expect field " + f.name + " " + value);
    }
}

}  // namespace game
