#include "host/headless/driver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "host/escape.h"
#include "host/fields.h"
#include "host/headless/command.h"
#include "host/prefs.h"
#include "host/recording.h"
#include "host/sqlite_prefs.h"

namespace host::headless {
namespace {
constexpr const char* kUsage = "usage: bombcube --headless [--store FILE] SCRIPT... | bombcube --headless --help";
}  // namespace

namespace {

std::unique_ptr<Prefs> openStore(const GameSetup& setup, const std::optional<std::filesystem::path>& store,
                                 std::ostream& err) {
    if (!store) return std::make_unique<MemoryPrefs>();
#ifdef __EMSCRIPTEN__
    // The browser build keeps its profile in IndexedDB and links no SQLite.
    (void)setup;
    (void)err;
    throw RefusedStore("this build has no store file; --store needs the native build");
#else
    auto file = std::make_unique<SqlitePrefs>(*store, SqlitePrefs::Origin::Given);
    if (setup.correctLoaded)
        for (const std::string& line : setup.correctLoaded(*file)) err << line << '\n';
    return file;
#endif
}

// Plays one script against one fresh game.
int play(const GameSetup& setup, const Script& script, Prefs& prefs, std::ostream& out, std::ostream& err,
         const Photographer& photographer, FrameWatch watch) {
    Play p(setup, script.file, prefs, out, photographer, std::move(watch));
    for (const Command& c : script.commands) {
        try {
            c.def->run(p, c);
        } catch (const Stop& s) {
            err << shown(script.file) << ':' << c.line << ": " << s.message << '\n';
            return s.code;
        } catch (const std::exception& e) {
            err << shown(script.file) << ':' << c.line << ": the game failed: " << e.what() << '\n';
            return kBadInput;
        }
    }
    return kAllHeld;
}

// The command line's usage, and with --help every command the scripts may use.
void help(std::ostream& out) {
    out << kUsage << "\n\n"
        << "Each script runs against a fresh game. One command a line; words split on spaces; a word that\n"
           "begins with # starts a comment; a \"double-quoted\" word may hold spaces (\\\" and \\\\ inside).\n"
           "Where an expectation takes a whole number N, A..B accepts A to B.\n\n";
    // A usage too long for its column puts its line of help under it.
    constexpr std::size_t kColumn = 30;
    for (const CommandDef& d : commandTable()) {
        const std::string usage = d.usage();
        out << "  " << usage
            << (usage.size() < kColumn ? std::string(kColumn - usage.size(), ' ') : "\n" + std::string(kColumn + 2, ' '))
            << d.does << '\n';
    }
}

// Puts every class-wide field back as it was when the run began, before each
// script and once more when the run ends.
struct FieldsAtStart {
    FieldSnapshot values;
    // Runs on every way out of run(), early returns included.
    ~FieldsAtStart() { values.restore(); }
};

// A script is a small text file: anything else (a device, a pipe, a folder, a
// file of many megabytes that is not a recording) is refused before it is read.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;

std::optional<std::string> readFile(const std::string& file, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        error = "is a directory";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Read at most one byte past the limit: the size seen above may have grown.
    // A recording of a long session is larger, and as long as the game makes it.
    std::string text;
    auto readUpTo = [&](std::uintmax_t limit) {
        // In steps, so that memory follows the file's size rather than the limit.
        constexpr std::size_t kStep = 1u << 20;
        while (in && text.size() <= limit) {
            const std::size_t had = text.size();
            text.resize(had + std::min<std::size_t>(kStep, static_cast<std::size_t>(limit) + 1 - had));
            in.read(text.data() + had, static_cast<std::streamsize>(text.size() - had));
            text.resize(had + static_cast<std::size_t>(in.gcount()));
        }
        return !in.bad();
    };
    bool read = readUpTo(kMaxScriptBytes);
    std::uintmax_t limit = kMaxScriptBytes;
    if (read && text.size() > kMaxScriptBytes && isRecordingHeader(std::string_view(text).substr(0, text.find('\n')))) {
        limit = kMaxRecordingBytes;
        read = readUpTo(limit);
    }
    if (!read) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (text.size() > limit) {
        error = "is larger than " + std::to_string(limit >> 20) + " MB; " +
                (limit == kMaxScriptBytes ? "a script is a small text file" : "a recording is at most that");
        return std::nullopt;
    }
    return text;
}

}  // namespace

int run(const GameSetup& setup, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        Photographer photographer, FrameWatchMaker watch) {
    if (args.size() == 1 && args[0] == "--help") {
        help(out);
        return kAllHeld;
    }
    std::optional<std::filesystem::path> store;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--store") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err << "bombcube: --store needs a FILE\n" << kUsage << '\n';
                return kBadInput;
            }
            if (store) {
                err << "bombcube: --store given twice\n" << kUsage << '\n';
                return kBadInput;
            }
            store = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            err << "bombcube: unknown option " << shown(a) << '\n' << kUsage << '\n';
            return kBadInput;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        err << "bombcube: no script given\n" << kUsage << '\n';
        return kBadInput;
    }

    FieldsAtStart start{FieldSnapshot(setup.fields)};  // before any game exists
    Vocabulary vocabulary;
    for (const SceneDef& s : setup.scenes) vocabulary.scenes.push_back(s.name);
    vocabulary.keys = setup.keys;
    for (const char* k : Feel::kKeys) vocabulary.keys.push_back(k);
    vocabulary.fields = &setup.fields;

    // Every script is read before any runs.
    std::vector<Script> scripts;
    for (const std::string& file : files) {
        std::string error;
        const auto content = readFile(file, error);
        if (!content) {
            err << shown(file) << ": " << error << '\n';
            return kBadInput;
        }
        Parsed parsed = parseScript(file, *content, vocabulary);
        if (!parsed.error.empty()) {
            err << parsed.error << '\n';
            return kBadInput;
        }
        scripts.push_back(std::move(parsed.script));
    }

    for (const Script& script : scripts) {
        start.values.restore();
        // The store outlives the game, which may still write to it as it goes.
        std::unique_ptr<Prefs> prefs;
        try {
            prefs = openStore(setup, store, err);
        } catch (const RefusedStore& e) {
            err << "bombcube: not using --store: " << e.what() << '\n';
            return kBadInput;
        } catch (const std::exception& e) {
            err << "bombcube: cannot open the store " << shown(store->string()) << ": " << e.what() << '\n';
            return kBadInput;
        }
        const int code = play(setup, script, *prefs, out, err, photographer, watch ? watch() : FrameWatch{});
        // The store says in one line what it lost.
        if (!prefs->finish()) return kNotSaved;
        if (code != kAllHeld) return code;
    }
    return kAllHeld;
}

}  // namespace host::headless
