#pragma once
// host/headless/: the script driver and its parser, which play driver scripts without a window.
// The headless script driver: runs driver scripts against the game without a
// window and reports whether every expectation held.
//
// The commands a script may use are the table in commands.cpp; `bombcube
// --headless --help` lists them with a line on each.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/drawn.h"
#include "host/setup.h"

namespace host {
class Game;
class Session;
}

namespace host::headless {

// A drawn frame in RGBA bytes, row after row, and what it shows to read and tap.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<DrawnBox> boxes;
};
// Draws the session's current frame (under its cover, when it has one) at
// w × h pixels into `out` and writes it to `file` as a PNG; false with `error` set when it cannot. The window's painter
// provides it; without one the screenshot command is refused.
using Photographer =
    std::function<bool(Session& session, const std::string& file, int w, int h, Picture& out, std::string& error)>;

// Sees every frame a script runs, right after it; a message back fails the
// script at that line as an expectation would. Made afresh for each script.
using FrameWatch = std::function<std::string(Game& game)>;
using FrameWatchMaker = std::function<FrameWatch()>;

// Exit codes of a run.
inline constexpr int kAllHeld = 0;
inline constexpr int kExpectationFailed = 1;
inline constexpr int kBadInput = 2;
// The store file could not keep what the run wrote (its last commit failed
// even when tried again at the end); this wins over 0 and 1.
inline constexpr int kNotSaved = 3;

// `setup` is the game the scripts play; `args` are the words after --headless: [--store FILE] SCRIPT...
// Each script runs against a fresh game (an empty store in memory unless
// --store, seed 1, the scripted ads service, every class-wide field back at its
// value from when run() began). Returns kAllHeld when every expectation held,
// kExpectationFailed at the first that did not ("FILE:LINE: expected ..., got
// ..." on err), kBadInput for a bad command line, an unreadable script (or one
// that is not a regular file of at most 4 MB, or 64 MB for a file that begins
// with a recording's first line), a malformed line, a name the
// game does not know ("FILE:LINE: ..." on err), or a --store path that is not a
// regular file holding an SQLite store or nothing; kNotSaved when the store
// file could not keep what a script wrote.
// Dumps asked for by `print` go to out. The class-wide fields are left as run()
// found them. `watch`, when given, makes each script's frame watch.
int run(const GameSetup& setup, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        Photographer photographer = {}, FrameWatchMaker watch = {});

}  // namespace host::headless
