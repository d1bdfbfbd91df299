#pragma once
// bombcube --bot: the player bot plays whole runs, from the start scene to a
// boss end table, and checks the invariants after every frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "bot/Invariants.h"
#include "bot/Strategy.h"
#include "host/prefs.h"
#include "host/setup.h"

namespace bot {

struct Options {
    std::uint64_t runs = 1;             // --runs N
    std::uint64_t seed = 1;             // --seed S: run k plays with seed S + k − 1
    std::optional<std::string> store;   // --store FILE: runs continue the profile in the file
    bool window = false;                // --window: show it playing
    int reportFd = -1;                  // --report-fd FD: each commit reported there (crash tests)
};

inline constexpr const char* kBotUsage =
    "usage: bombcube --bot [--runs N] [--seed S] [--store FILE] [--window] [--report-fd FD]";

// The words after --bot; one line on what is wrong with the first bad word.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);

// A run that has not reached an end table by then is stuck.
inline constexpr std::uint64_t kMaxFrames = 200000;

struct Outcome {
    Road road;
    std::uint64_t frames = 0;
    std::int64_t money = 0;           // "Money" in the store at the end
    std::string scene;                // where it ended
    bool stuck = false;
    bool closed = false;              // the window was closed first
    std::optional<Broken> broken;     // the run stopped there
};

// What runs one frame for the run: the game's frame by default, or the
// window's (which also draws and may be closed: then false).
using FrameRunner = std::function<bool(host::Game&)>;

// One run of `setup`'s game on `prefs`, from the start scene. The class-wide fields carry over
// from whatever ran before: put them back first for a run as at a program start.
Outcome playRun(const host::GameSetup& setup, host::Prefs& prefs, std::uint64_t seed, std::uint64_t maxFrames = kMaxFrames,
                const FrameRunner& frame = {});

// The run's line: "run 3 seed 3: level 4, score 1200, money 6000, boss won, 45231 frames".
std::string describe(std::uint64_t index, std::uint64_t seed, const Outcome& o);

// The whole command: exit 0 when every run reached an end table with every
// invariant held, 1 when one got stuck or broke one, 2 for a bad command line
// or a --store that holds no store, kNotSaved when the store could not keep
// the last changes.
inline constexpr int kNotSaved = 3;
int run(const host::GameSetup& setup, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bot
