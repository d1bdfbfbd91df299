/*
 * Turns the words after --bot into a series of whole games and a verdict on them. run parses the
 * words, opens the store or window they name, then has playRun play one game per seed and prints
 * describe's line for each before the totals. In playRun the Player moves the finger, the frame
 * runs, and the invariants are checked, in that order, until the boss fight is decided or
 * something stops the run. The class-wide fields outlive a Game, so run takes one snapshot of them
 * and restores it before each game.
 */
#include "bot/Run.h"

#include <chrono>
#include <csignal>
#include <memory>
#include <sstream>

#include "bot/Player.h"
#include "bot/ReportingPrefs.h"
#include "bot/Window.h"
#include "host/ads.h"
#include "host/escape.h"
#include "host/game.h"
#include "host/sdl/screen.h"
#include "host/sqlite_prefs.h"
#include "host/web.h"

namespace bot {

namespace {

// Nineteen digits at most, because 9999999999999999999 still fits 64 bits and stoull then cannot
// throw. The digit test also turns away signs and spaces, which stoull alone would accept.
std::optional<std::uint64_t> whole(const std::string& s) {
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoull(s);
}

const char* bossText(const Road& r) {
    switch (r.boss) {
    case Road::Boss::Won: return "boss won";
    case Road::Boss::Lost: return "boss lost";
    case Road::Boss::None: break;
    }
    return "boss not reached";
}

}  // namespace

// Stops at the first bad word and returns its message. An option given twice keeps the last value.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value it returns, so the loop does not read that word again as an
        // option. A missing or empty value leaves i where it was.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
            return args[++i];
        };
        if (a == "--window") {
            o.window = true;
        } else if (a == "--runs" || a == "--seed" || a == "--report-fd") {
            const auto v = value();
            const auto n = v ? whole(*v) : std::nullopt;
            if (!n) return a + " needs a whole number";
            if (a == "--runs") {
                if (*n == 0) return "--runs needs at least 1";
                o.runs = *n;
            } else if (a == "--seed") {
                o.seed = *n;
            } else {
                // The bound also keeps the cast to int below in range.
                if (*n > 1024) return "--report-fd needs an open file descriptor";
                o.reportFd = static_cast<int>(*n);
            }
        } else if (a == "--store") {
            const auto v = value();
            if (!v) return "--store needs a FILE";
            o.store = *v;
        } else {
            return "unknown option " + host::shown(a);
        }
    }
    return o;
}

Outcome playRun(const host::GameSetup& gameSetup, host::Prefs& prefs, std::uint64_t seed, std::uint64_t maxFrames, const FrameRunner& frame) {
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game({prefs, ads, web}, gameSetup.scenes);
    // The game, the bot and the adverts each get a generator of their own derived from seed, so
    // the count of numbers one of them draws does not shift the others.
    game.random().reseed(seed);
    game.log().echo(false);  // the boss's debug lines would drown the run lines
    // The bot plays with its own numbers, and with adverts that are sometimes there.
    Player player(seed * 0x9E3779B97F4A7C15ull + 1);
    // The order of these draws is part of what a seed means: swapping them gives the same seed
    // other adverts. The rewarded video is ready for three of the four values, the plain one for
    // one of two.
    host::Random setup(seed + 0x5EED);
    ads.setReady("rewardedVideo", setup.range(0, 3) != 0);
    ads.setReady("video", setup.range(0, 1) != 0);
    ads.setResult(static_cast<host::ShowResult>(setup.range(0, 2)));
    auto* reporting = dynamic_cast<ReportingPrefs*>(&prefs);

    Outcome out;
    Invariants invariants;
    game.loadScene(gameSetup.startScene);
    for (std::uint64_t f = 0; f < maxFrames; ++f) {
        player.act(game);
        // Set before the frame runs, so that commits made during it are reported under its number.
        if (reporting) reporting->setFrame(game.frameCount());
        if (frame) {
            try {
                // A frame that returns false or throws leaves the loop before out.frames is
                // updated, so it is not counted, nor are the invariants checked after it.
                if (!frame(game)) {
                    out.closed = true;
                    break;
                }
            } catch (const host::sdl::StaleFrame& e) {
                out.broken = Broken{game.frameCount(), "picture", e.what()};
                break;
            }
        } else {
            game.frame();
        }
        out.frames = f + 1;
        // Tested before the boss result, so a frame that both decides the fight and breaks an
        // invariant ends the run as broken.
        if ((out.broken = invariants.check(game))) break;
        const Road& r = player.road();
        if (r.boss != Road::Boss::None) break;
    }
    out.road = player.road();
    out.money = prefs.get("Money");
    out.scene = game.sceneName();
    // Each break above leaves one of these three set, so what remains is a run that used up
    // maxFrames.
    out.stuck = !out.broken && !out.closed && out.road.boss == Road::Boss::None;
    return out;
}

std::string describe(std::uint64_t index, std::uint64_t seed, const Outcome& o) {
    std::ostringstream s;
    s << "run " << index << " seed " << seed << ": level " << o.road.highestLevel << ", score " << o.road.score
      << ", money " << o.money << ", " << bossText(o.road) << ", " << o.frames << " frames";
    // Counts of zero are left out to keep the line short.
    if (o.road.losses) s << ", " << o.road.losses << " lost";
    if (o.road.purchases) s << ", " << o.road.purchases << " bought";
    if (o.road.skinChanges) s << ", " << o.road.skinChanges << " skin taps";
    if (o.road.boosters) s << ", " << o.road.boosters << " boosters";
    if (o.broken)
        s << "; BROKEN at frame " << o.broken->frame << " (seed " << seed << "): " << o.broken->key << ": "
          << o.broken->detail;
    else if (o.closed)
        s << "; stopped: the window was closed";
    else if (o.stuck)
        s << "; STUCK in \"" << o.scene << "\" after " << o.frames << " frames";
    return s.str();
}

int run(const host::GameSetup& setup, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const host::FieldSnapshot start(setup.fields);  // before any run changes a field
    auto parsed = parseOptions(args);
    if (auto* e = std::get_if<std::string>(&parsed)) {
        err << "bombcube: " << *e << '\n' << kBotUsage << '\n';
        return 2;
    }
    const Options& o = std::get<Options>(parsed);
    // With the signal ignored, a write to a closed pipe fails with an error instead of ending the
    // process, and ReportingPrefs::line gives up on that line.
    if (o.reportFd >= 0) std::signal(SIGPIPE, SIG_IGN);  // a watcher that has gone is no reason to stop

    std::unique_ptr<host::Prefs> file;  // the --store file
    if (o.store) {
        // A store the player named, as the window and the driver take it.
        try {
#ifdef __EMSCRIPTEN__
            throw host::RefusedStore("this build has no store file; --store needs the native build");
#else
            file = std::make_unique<host::SqlitePrefs>(*o.store, host::SqlitePrefs::Origin::Given);
#endif
        } catch (const host::RefusedStore& e) {
            err << "bombcube: not using --store: " << e.what() << '\n';
            return 2;
        } catch (const std::exception& e) {
            err << "bombcube: cannot open the store " << host::shown(*o.store) << ": " << e.what() << '\n';
            return 2;
        }
        // Done once, ahead of the first run. The lines go to err, so out carries just the run
        // lines and the totals.
        if (setup.correctLoaded)
            for (const std::string& line : setup.correctLoaded(*file)) err << line << '\n';
    }
    std::unique_ptr<Window> window;
    if (o.window) {
        window = std::make_unique<Window>();
        if (!window->ok()) {
            err << "bombcube: " << window->error() << '\n';
            return 1;
        }
    }

    // A run cut short by closing the window adds to frames and levels but to none of the outcome
    // counts, so those can sum to one less than the runs done.
    struct Tally {
        std::uint64_t won = 0, lost = 0, noFight = 0, stuck = 0, broken = 0, frames = 0;
        std::uint64_t levels[6] = {};
    } t;
    const auto began = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    double lastProgress = 0;
    std::uint64_t done = 0;
    for (std::uint64_t k = 1; k <= o.runs; ++k) {
        // With --seed 5, run 3 gets 5 + 3 - 1 = 7, so --seed 7 --runs 1 plays that seed again.
        const std::uint64_t seed = o.seed + k - 1;
        // New for each run, so without --store no profile carries over. It is declared before
        // reporting, which refers to it and so must be destroyed first.
        host::MemoryPrefs memory;
        host::Prefs& base = file ? static_cast<host::Prefs&>(*file) : memory;
        std::unique_ptr<ReportingPrefs> reporting;
        if (o.reportFd >= 0) reporting = std::make_unique<ReportingPrefs>(base, o.reportFd);
        host::Prefs& prefs = reporting ? static_cast<host::Prefs&>(*reporting) : base;
        FrameRunner frame;
        if (window) frame = [&](host::Game& g) { return window->frame(g); };
        // The proof build: every frame drawn as the window would, each one left undrawn checked.
        std::unique_ptr<host::sdl::OffscreenScreen> screen;
        if (host::sdl::kStillCheck && !window) {
            screen = std::make_unique<host::sdl::OffscreenScreen>();
            // playRun calls a given runner in place of game.frame(), so the runner has to advance
            // the game itself before drawing it.
            frame = [&](host::Game& g) {
                g.frame();
                screen->frame(g);
                return true;
            };
        }
        start.restore();  // every run as at a program start
        const Outcome r = playRun(setup, prefs, seed, kMaxFrames, frame);
        ++done;
        out << describe(k, seed, r) << '\n';
        t.frames += r.frames;
        // Clamped to the six slots of the array: level 7 would count under 5, a negative one under
        // 0.
        t.levels[std::min<std::int32_t>(std::max(r.road.highestLevel, 0), 5)]++;
        if (r.broken) ++t.broken;
        else if (r.stuck) ++t.stuck;
        else if (r.closed) break;
        else if (r.road.boss == Road::Boss::Won) ++t.won;
        else if (r.road.boss == Road::Boss::Lost) ++t.lost;
        else ++t.noFight;
        if (window && window->closed()) break;
        // Long series only, and at most one line every ten seconds.
        if (o.runs >= 50 && seconds() - lastProgress >= 10) {
            lastProgress = seconds();
            err << "bot: " << k << "/" << o.runs << " runs, " << t.broken << " broken, " << t.stuck << " stuck, "
                << static_cast<long>(seconds()) << " s\n";
        }
    }
    const double s = seconds();
    out << "runs " << done << "  boss won " << t.won << "  boss lost " << t.lost << "  no fight " << t.noFight
        << "  stuck " << t.stuck << "  broken " << t.broken << '\n';
    out << "highest level reached:";
    for (int l = 0; l <= 5; ++l) out << "  " << l << ": " << t.levels[l];
    out << '\n';
    // The average is a whole-number division: 1000 frames over 3 runs print as 333.
    out << "frames " << t.frames << "  (" << (done ? t.frames / done : 0) << " a run)  " << s << " s  "
        << (s > 0 ? static_cast<double>(done) / s : 0) << " runs/s\n";
    // The store says in one line what it lost; a run whose profile was not kept is no success.
    if (file && !file->finish()) return kNotSaved;
    // Changes that could not be kept have already returned kNotSaved, which therefore wins over
    // the 1 for a stuck or broken run.
    return t.broken || t.stuck ? 1 : 0;
}

}  // namespace bot
