#pragma once
// host/headless/: the script driver and its parser, which play driver scripts without a window.
// The headless script driver: runs driver scripts against the game without a
// window and reports whether every expectation held.
//
// One command a line; words split on spaces; a word that begins with # starts
// a comment; a "double-quoted" word may hold spaces (\" and \\ inside).
// Where an expectation takes a whole number, A..B accepts A to B.
//   seed N                      seed the random source
//   pref KEY VALUE              write a key into the store
//   start | load SCENE          open the start scene / request a scene load (next frame)
//   frames N | seconds S        run N frames / ceil(S × 60) frames (at most 1000000 a command)
//   press OBJ | release OBJ     a pointer press / release on an object, delivered next frame
//   tap OBJ                     press, one frame, release, one frame
//   drag OBJ X Y [N]            press OBJ with the pointer at world (X, Y), N frames held, release, one frame
//   set FIELD VALUE             assign a class-wide field (a colour takes four numbers)
//   move OBJ X Y [Z]            place an object at a world position
//   scale OBJ X Y Z             set an object's local scale
//   spawn TEMPLATE X Y          instantiate a template of the current scene
//   ads supported|unsupported   what is-supported answers
//   ads ready PLACEMENT yes|no  what is-ready answers once initialised
//   ads result 0|1|2            the finish result of adverts shown from now on
//   expect scene NAME | pref KEY V | field FIELD V | text OBJ "TEXT"
//   expect shown OBJ | hidden OBJ
//   expect pos OBJ X Y [TOL]    world position (* skips an axis) | scale OBJ X Y [Z]
//   expect color OBJ R G B A [TOL] | param OBJ NAME V | emitted OBJ N | timescale V
//   expect adverts PLACEMENT N | opened URL | spawned TEMPLATE N | live TEMPLATE N
//   expect cue NAME N           cues of that name posted since the scene loaded
//   screenshot FILE.png [W H]   the current frame drawn by the window's painter (default 1280 720)
//   expect pixel X Y R G B [TOL]  a pixel of the last screenshot at view (X, Y), channels 0 to 255
//   expect apart                no two texts, buttons or bars of the last screenshot meet, but
//                               for a text on the button it labels
//   viewport W H                the window's drawable size in pixels
//   pointer down|move|up X Y    the raw pointer in screen pixels, delivered next frame
//   key Escape|back|M|F11       a key as the window delivers it
//   background | foreground     going to the background and coming back
//   unfocus                     the window loses the focus without going to the background
//   print prefs|fields|objects  dump to stdout
//   key down|up NAME            a steering or tap key held / let go: Left Right Up Down A D W S Space Enter
//   pad A|B|Start|Back          a game controller's button
//   stick X Y                   the controller's left stick, each axis -1 to 1 (y up)
//   haptics yes|no              whether the device can vibrate (no at the start)
//   expect music NAME           the loop playing: menu, level (level1 to level4 for one level), boss or none
//   expect vibration N          vibration pulses sent since the scene loaded
//   expect absent KEY           the store holds no value for the key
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
