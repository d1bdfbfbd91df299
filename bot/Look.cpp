/*
 * Finds game objects by name for the bot, and turns their positions into screen pixels and their
 * texts into numbers.
 */
#include "bot/Look.h"

#include <algorithm>
#include <cctype>

namespace bot {

host::Object* shown(const host::Game& g, const std::string& name) {
    host::Object* o = g.findByName(name);
    return o && !o->destroyed() && o->shown() ? o : nullptr;
}

host::Vec2 screenOf(const host::Game& g, const host::Object& o) {
    const host::Vec3 p = o.position();
    // Outside world space a position is already in view units, so it skips the world projection
    // and z is dropped.
    return o.space() == host::Space::World ? g.worldToScreen(p) : g.viewToScreen({p.x, p.y});
}

host::Vec2 screenOfWorld(const host::Game& g, host::Vec2 world) { return g.worldToScreen({world.x, world.y, 0}); }
host::Vec2 screenOfView(const host::Game& g, host::Vec2 view) { return g.viewToScreen(view); }

// Unlike shown, this doesn't ask whether the object shows, so a hidden text is read too.
std::string textOf(const host::Game& g, const std::string& name) {
    host::Object* o = g.findByName(name);
    if (!o || !o->text()) return {};
    return o->text()->text();
}

std::optional<std::int64_t> numberIn(const std::string& text) {
    std::optional<std::int64_t> last;
    for (std::size_t i = 0; i < text.size();) {
        // The cast matters: isdigit is undefined for negative char values, which bytes beyond
        // ASCII can be.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        std::int64_t v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Shown values are 32-bit; anything longer is capped, not wrapped.
            v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), std::int64_t{1} << 40);
            ++i;
        }
        if (i < text.size() && text[i] == 'K') v *= 1000;
        // Each later number replaces the one before: "3/10" gives 10, and "-5" gives -5.
        last = first > 0 && text[first - 1] == '-' ? -v : v;
    }
    return last;
}

}  // namespace bot
