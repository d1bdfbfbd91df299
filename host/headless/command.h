#pragma once
// What one driver command is made of: its words, the arguments it takes, its
// line of help, how its arguments are read and what it does. The commands
// themselves are the table in commands.cpp; the parser, the driver and the
// help are all made from it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/headless/driver.h"
#include "host/headless/parser.h"
#include "host/session.h"
#include "host/web.h"

namespace host::headless {

// A malformed line: the message after "FILE:LINE: ".
struct Malformed {
    std::string message;
};

struct CommandDef;

// The arguments of one line as a reader sees them: a[0] is the first word
// after the command's own words. Each reading throws Malformed, naming the word.
class Args {
public:
    // `first` words name the command; `allUsages` where a wrong count is told
    // every usage of the first word, as for a one-word command with a family beside it.
    Args(const std::vector<std::string>& words, std::size_t first, const CommandDef& def, bool allUsages,
         const Vocabulary& vocabulary)
        : w_(words), first_(first), def_(def), allUsages_(allUsages), vocabulary_(vocabulary) {}

    std::size_t size() const { return w_.size() - first_; }
    const std::string& operator[](std::size_t i) const { return w_[first_ + i]; }
    // What a wrong count of arguments is told.
    std::string usage() const;
    // Checks that there are lo to hi arguments from the i-th on; `note` follows the usage in the error.
    void need(std::size_t from, std::size_t lo, std::size_t hi, std::string_view note = {}) const;
    // The i-th word as a message shows it: quoted, with what cannot be printed escaped.
    std::string quoted(std::size_t i) const;

    float number(std::size_t i) const;               // a finite 32-bit float
    std::optional<float> axis(std::size_t i) const;  // a number, or * for an axis not checked
    float tolerance(std::size_t i) const;            // a number not below 0
    std::int32_t integer(std::size_t i) const;       // a 32-bit whole number
    Range range(std::size_t i) const;                // N or A..B
    int side(std::size_t i) const;                   // a picture's or a screen's side: 16 to 8192 pixels
    std::uint64_t seed(std::size_t i) const;         // digits only, up to 64 bits
    std::int64_t frameCount(std::size_t i) const;    // 0 to kMaxFrames
    std::int64_t framesOf(std::size_t i) const;      // seconds, as whole frames: ceil(S × 60)
    bool yesNo(std::size_t i) const;
    // A name the game knows before anything runs.
    const std::string& key(std::size_t i) const;
    const std::string& scene(std::size_t i) const;
    const Field& field(std::size_t i) const;
    // The value of field f from the i-th word on, of the field's own kind; an
    // expectation may give a range for an integer and an object's name for a handle.
    void fieldValue(Command& c, const Field& f, std::size_t i, bool expectation) const;

private:
    const std::vector<std::string>& w_;
    std::size_t first_;
    const CommandDef& def_;
    bool allUsages_;
    const Vocabulary& vocabulary_;
};

// Ends the script being run: kExpectationFailed or kBadInput, with the message after "FILE:LINE: ".
struct Stop {
    int code;
    std::string message;
};

// One script's fresh game, as a command's runner works on it.
struct Play {
    Play(const GameSetup& setup, const std::string& file, Prefs& prefs, std::ostream& out,
         const Photographer& photographer, FrameWatch watch);

    // Frames as the window would run them, each one watched.
    void frames(std::int64_t n);
    void frame();
    // The command's object or template in the current scene; Stop when there is none.
    void needScene() const;
    Object& object(const Command& c) const;
    TemplateId templateOf(const Command& c) const;
    Vec2 screenOf(const Object& o) const;
    // A "FILE:LINE: what" line on out, before a dump.
    void header(const Command& c, const std::string& what) const;
    // An expectation: Stop with "expected EXPECTED, got GOT" unless it held.
    static void check(bool held, const std::string& expected, const std::string& got);
    static void check(const Command& c, std::int64_t got);  // got within the command's range

    const GameSetup& setup;
    const std::string& file;
    Prefs& prefs;
    std::ostream& out;
    const Photographer& photographer;
    ScriptedAds ads;
    RecordingWeb web;
    Game game;
    Session session;
    Picture picture;  // the last screenshot

private:
    FrameWatch watch_;
};

// What runners' messages are made of.
std::string num(float f);                                    // the shortest text that reads back as f
std::string axes(const std::optional<float>* v, std::size_t n);  // "(1, *, 2)"
std::string text(Vec3 p);
std::string text(Color c);
bool near(float got, float want, float tolerance);
std::string rangeText(const Range& r);  // "3" or "3..5"
// A class-wide field given its command's value; Stop for a handle.
void setField(const Command& c);
// Whether a class-wide field holds the command's value, with what it holds in `got`.
bool fieldHolds(const Game& game, const Command& c, std::string& got);

// One command of the table. A reader may be left out where there are no
// arguments; a runner that fails throws Stop.
struct CommandDef {
    std::string_view word;  // one word, or two for one of a family ("expect pos")
    std::string_view args;  // the arguments' shape as the help shows them: "OBJ X Y [N]"
    std::size_t lo, hi;     // how many argument words it takes
    std::string_view does;  // the help's line
    void (*read)(const Args& a, Command& c);
    void (*run)(Play& p, const Command& c);

    std::string usage() const { return args.empty() ? std::string(word) : std::string(word) + " " + std::string(args); }
};

// Commands that share a first word and name what to do with a second. Where a
// family has no entry here (or leaves a part empty), its usage lists its
// commands and an unknown second word is answered with the ones it has.
struct Family {
    std::string_view word;
    std::string_view args;     // the usage after the first word: "WHAT ..."
    std::string_view unknown;  // what an unknown second word is called: "expectation"
    bool keepsWords = false;   // the words as written are kept for the messages
};

std::span<const CommandDef> commandTable();
std::span<const Family> familyTable();

}  // namespace host::headless
