#pragma once
// What the bot may look at: objects by name, whether they show, where they are
// on the screen and what their texts say.
#include <cstdint>
#include <optional>
#include <string>

#include "host/game.h"

namespace bot {

// The named object when it exists, lives and shows; else null.
host::Object* shown(const host::Game& g, const std::string& name);
// Where an object's centre is on the screen, in screen pixels.
host::Vec2 screenOf(const host::Game& g, const host::Object& o);
// A world point on the screen.
host::Vec2 screenOfWorld(const host::Game& g, host::Vec2 world);
// A view point (the 16:9 view, 10 units high, centre 0, y up) on the screen.
host::Vec2 screenOfView(const host::Game& g, host::Vec2 view);
// The text of a named text element ("" when there is none).
std::string textOf(const host::Game& g, const std::string& name);
// The last whole number written in a text ("$ 1200" is 1200, "x3" is 3), with
// a trailing K meaning thousands; none when it holds no digit.
std::optional<std::int64_t> numberIn(const std::string& text);

}  // namespace bot
