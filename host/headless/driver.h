#pragma once
// The headless script driver: runs driver scripts against the game without a
// window and reports whether every expectation held.
#include <ostream>
#include <string>
#include <vector>

namespace host::headless {

// Exit codes of a run.
inline constexpr int kAllHeld = 0;
inline constexpr int kExpectationFailed = 1;
inline constexpr int kBadInput = 2;

// `args` are the words after --headless: [--store FILE] SCRIPT...
// Each script runs against a fresh game (an empty store in memory unless
// --store, seed 1, the scripted ads service, every class-wide field back at its
// value from when run() began). Returns kAllHeld when every expectation held,
// kExpectationFailed at the first that did not ("FILE:LINE: expected ..., got
// ..." on err), kBadInput for a bad command line, an unreadable script or a
// malformed line, or a name the game does not know ("FILE:LINE: ..." on err).
// Dumps asked for by `print` go to out. The class-wide fields are left as run()
// found them.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace host::headless
