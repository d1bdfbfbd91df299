#pragma once
// Reading driver scripts: words, numbers and commands. A whole script is read
// before any of it runs, so that a malformed line anywhere stops the run
// before the game has moved. Only object and template names wait for the run,
// since only the scene loaded by then knows them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/fields.h"
#include "host/math.h"

namespace host::headless {

// A line split into words, or what is wrong with it. Words are split on spaces
// and tabs; a word that begins with '#' starts a comment to the end of the
// line; a word that begins with '"' runs to the next unescaped '"' and may hold
// spaces, with \" and \\ standing for " and \.
struct Words {
    std::vector<std::string> words;
    std::string error;  // empty when the line was read
};
Words splitWords(std::string_view line);

// A 32-bit float, as the game holds it: the whole word, finite.
std::optional<float> parseFloat(const std::string& word);
// A 32-bit signed integer: the whole word, in range.
std::optional<std::int32_t> parseInt(const std::string& word);

// The most frames one command (frames, seconds, drag) may run: about 4.6 hours of play.
inline constexpr std::int64_t kMaxFrames = 1'000'000;

// The whole numbers an expectation accepts: one value N, or A..B with A <= B.
struct Range {
    std::int64_t lo = 0, hi = 0;
    bool contains(std::int64_t v) const { return lo <= v && v <= hi; }
};
std::optional<Range> parseRange(const std::string& word);

// What a command is and does (command.h).
struct CommandDef;

// A value for a class-wide field: of the field's own kind, or the name of an
// object ("null" for none) for a handle field.
using FieldValue = std::variant<bool, std::int32_t, float, Color, std::string>;

// One command, with its arguments read. Which members mean something depends on
// the command (see commands.cpp).
struct Command {
    const CommandDef* def = nullptr;
    std::string name;   // object, key, scene, template, placement or address
    std::string extra;  // expected text, or the animator parameter
    const Field* field = nullptr;
    FieldValue value;
    // Coordinates, scale or colour channels; nullopt where an axis is `*` or left out.
    std::array<std::optional<float>, 4> v{};
    int line = 0;
    float tolerance = 0;
    std::int64_t number = 0;  // frames, a stored value, an advert result
    std::uint64_t seed = 0;
    Range range;
    bool yes = false;  // ads supported / ready
    std::string expected;  // the expectation's words as written, for messages
};

// What a script may name, known before anything runs.
struct Vocabulary {
    std::vector<std::string> scenes;
    std::vector<std::string> keys;
    const std::vector<Field>* fields = nullptr;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Reads a script's text. On the first malformed line, error holds
// "FILE:LINE: what is wrong" and the commands are of no use.
struct Parsed {
    Script script;
    std::string error;
};
Parsed parseScript(const std::string& file, std::string_view text, const Vocabulary& vocabulary);

}  // namespace host::headless
