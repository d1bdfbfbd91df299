// Bad stores, seen from outside: the program runs as a child (the window on
// SDL's offscreen driver, or the driver) on a profile prepared by the test.
// It starts every time, keeps what it can, moves a damaged file aside and says
// so in one line, and never ends as a success when a write was lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/child.h"
#include "tests/host/files.h"

namespace {

namespace fs = std::filesystem;
using files::readBytes;
using files::writeBytes;
using Values = std::map<std::string, std::int64_t>;

fs::path withSuffix(fs::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class Db {
public:
    explicit Db(const fs::path& file) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(db);
    }
    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    Values values() {
        Values out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
        sqlite3_finalize(s);
        return out;
    }
    void keepLogAtClose() { sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db_{nullptr, &sqlite3_close_v2};
};

const char* const kTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

class BadStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "bombcube-badstore-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
        fs::create_directories(data() / "bombcube");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path data() const { return dir_ / "data"; }
    fs::path profile() const { return data() / "bombcube" / "profile.db"; }

    // The window, a few frames on the start scene.
    child::Result window(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"--software", "--frames", "20"};
        args.insert(args.end(), extra.begin(), extra.end());
        return child::run(args, child::in(data()));
    }
    // The window as a new player goes: the start scene's cube, then the main
    // menu's play button; the level's first run writes the profile's 17 keys.
    child::Result windowToTheLevel() const {
        return child::run({"--software", "--frames", "300", "--click-at", "2:0.5:-0.5", "--click-at", "280:0:-1.1"},
                          child::in(data()));
    }
    child::Result headless(const std::string& store, const std::string& script) const {
        return headless(store, script, child::in(data()));
    }
    child::Result headless(const std::string& store, const std::string& script, const child::Options& o) const {
        const fs::path file = dir_ / "run.play";
        writeBytes(file, script);
        return child::run({"--headless", "--store", store, file.string()}, o);
    }
    // The build folder may be closed to other users: the child runs a copy.
    child::Options as(uid_t user) const {
        child::Options o = child::in(data());
        o.user = user;
        o.program = dir_ / "bombcube";
        if (!fs::exists(o.program)) fs::copy_file(BOMBCUBE_EXE, o.program);
        fs::permissions(o.program, fs::perms(0755));
        return o;
    }
    child::Options limited(rlim_t bytes) const {
        child::Options o = child::in(data());
        o.fileSizeLimit = bytes;
        return o;
    }

    fs::path dir_;
};

// ---------------------------------------------------------------- the game's own path

struct FileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool movedAside;
    bool sqlite;  // else a foreign file: moved aside at the game's own path only
    Values kept;  // found in the profile after the run
    std::size_t keys;  // how many it holds then: the first run's 17 where nothing was kept
};

void sqliteFile(const fs::path& f, const std::string& sql) { Db(f).exec(sql); }

const FileCase kFileCases[] = {
    {"empty", [](const fs::path& f) { writeBytes(f, ""); }, false, true, {{"Level", 0}, {"Attemps", 3}}, 17},
    {"truncated",
     [](const fs::path& f) {
         sqliteFile(f, std::string(kTable) +
                           "INSERT INTO prefs VALUES('HighScore', 9); CREATE TABLE filler(x);"
                           "INSERT INTO filler VALUES(zeroblob(40000));");
         const std::string bytes = readBytes(f);
         writeBytes(f, bytes.substr(0, bytes.size() / 2));
     },
     true, true, {{"Level", 0}, {"Attemps", 3}}, 17},
    {"random bytes",
     [](const fs::path& f) {
         std::mt19937 random(5);
         std::string bytes(6000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         writeBytes(f, bytes);
     },
     true, false, {}, 0},
    {"another schema",
     [](const fs::path& f) { sqliteFile(f, "CREATE TABLE scores(who TEXT, points REAL); INSERT INTO scores VALUES('a', 1);"); },
     true, true, {{"Level", 0}, {"Attemps", 3}}, 17},
    {"values outside 32 bits and of another type",
     [](const fs::path& f) {
         sqliteFile(f, std::string(kTable) +
                           "INSERT INTO prefs VALUES('HighScore', 321), ('xHearts', 2), ('Level', 2),"
                           "('Money', 99999999999), ('Attemps', 'three'), ('Deathes', 1.5);");
     },
     // (Attemps is dropped, so the attempts rule sends the run back to level 1.)
     true, true, {{"HighScore", 321}, {"xHearts", 2}, {"Level", 1}}, 3},
    {"near-miss table",
     [](const fs::path& f) {
         sqliteFile(f, "CREATE TABLE prefs(key TEXT, value INT, note TEXT);"
                       "INSERT INTO prefs VALUES('HighScore', 77, 'x'), ('Money', 40, NULL), ('Level', 1, '');");
     },
     true, true, {{"HighScore", 77}, {"Money", 40}, {"Level", 1}}, 3},
    // SQLite's names are the same table whatever the case of their letters.
    {"a table named Prefs",
     [](const fs::path& f) {
         sqliteFile(f, "CREATE TABLE Prefs(Key TEXT PRIMARY KEY NOT NULL, VALUE INTEGER NOT NULL) WITHOUT ROWID;"
                       "INSERT INTO Prefs VALUES('HighScore', 9), ('Money', 40), ('Level', 1);");
     },
     false, true, {{"HighScore", 9}, {"Money", 40}, {"Level", 1}}, 3},
};

TEST_F(BadStore, TheGameStartsOnWhatItCanKeepAndSaysSoInOneLine) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data());
        fs::create_directories(data() / "bombcube");
        c.make(profile());
        const std::string bytes = readBytes(profile());

        // A store file as the driver opens it; a foreign one where the window looks for its own.
        const child::Result r = c.sqlite ? headless(profile(), "load 1lvl\nframes 2\n") : window();
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(lines(r.err), c.movedAside ? 1 : 0) << r.err;
        const fs::path moved = withSuffix(profile(), ".damaged");
        EXPECT_EQ(fs::exists(moved), c.movedAside);
        if (c.movedAside) {
            EXPECT_EQ(readBytes(moved), bytes) << "the copy is the file as it was";
            EXPECT_NE(r.err.find(moved.string()), std::string::npos) << r.err;
        }
        const Values now = Db(profile()).values();
        for (const auto& [key, value] : c.kept) {
            ASSERT_TRUE(now.count(key)) << key;
            EXPECT_EQ(now.at(key), value) << key;
        }
        EXPECT_GE(now.size(), c.keys);
    }
}

TEST_F(BadStore, ADamagedCopyAlreadyThereIsKept) {
    writeBytes(withSuffix(profile(), ".damaged"), "an older copy");
    writeBytes(profile(), "not a database at all, and long enough to tell");
    const child::Result r = windowToTheLevel();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_EQ(readBytes(withSuffix(profile(), ".damaged")), "an older copy");
    EXPECT_EQ(readBytes(withSuffix(profile(), ".damaged.1")), "not a database at all, and long enough to tell");
    EXPECT_EQ(Db(profile()).values().size(), 17u);
}

// Values committed to the log and not yet folded into the file, as a crash leaves them.
TEST_F(BadStore, ALogLeftByACrashIsReplayed) {
    {
        Db db(profile());
        db.exec(std::string("PRAGMA journal_mode=WAL;") + kTable +
                "INSERT INTO prefs VALUES('HighScore', 555), ('Money', 12), ('xHearts', 3);");
        db.keepLogAtClose();
    }
    ASSERT_TRUE(fs::exists(withSuffix(profile(), "-wal")));
    const child::Result r = window();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(withSuffix(profile(), ".damaged")));
    const Values now = Db(profile()).values();
    EXPECT_EQ(now.at("HighScore"), 555);
    EXPECT_EQ(now.at("Money"), 12);
}

// A folder where the file should be is not the game's to move: it plays on,
// keeps nothing, and its exit says that what it wrote was lost.
TEST_F(BadStore, AFolderAtTheDefaultPathIsLeftAloneAndTheLossIsReported) {
    fs::create_directories(profile());
    writeBytes(profile() / "keep", "kept");
    const child::Result r = windowToTheLevel();
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_EQ(lines(r.err), 2) << r.err;
    EXPECT_NE(r.err.find("cannot be saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at quit"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(profile() / "keep"), "kept");
    EXPECT_FALSE(fs::exists(withSuffix(profile(), ".damaged")));
}

// ---------------------------------------------------------------- a path the player gave

// The window, the driver and the bot take a --store by the same rules.
TEST_F(BadStore, AGivenPathThatHoldsNoStoreIsRefusedUnchanged) {
    const fs::path notes = dir_ / "notes.txt";
    writeBytes(notes, "my notes\n");
    fs::permissions(notes, fs::perms(0644));
    const fs::path folder = dir_ / "folder";
    fs::create_directories(folder);
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& p : {notes, folder, fifo, fs::path("/dev/null")}) {
        SCOPED_TRACE(p.string());
        for (const char* how : {"headless", "window", "bot"}) {
            SCOPED_TRACE(how);
            const std::string h = how;
            const child::Result r = h == "window" ? window({"--store", p.string()})
                                    : h == "bot"  ? child::run({"--bot", "--store", p.string()}, child::in(data()))
                                                  : headless(p, "pref Money 5\nframes 1\n");
            EXPECT_EQ(r.code, 2) << r.err;
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find(p.string()), std::string::npos) << r.err;
        }
        EXPECT_FALSE(fs::exists(withSuffix(p, ".damaged")));
        EXPECT_FALSE(fs::exists(withSuffix(p, "-journal")));
        EXPECT_FALSE(fs::exists(withSuffix(p, "-wal")));
    }
    EXPECT_EQ(readBytes(notes), "my notes\n");
    EXPECT_EQ(fs::status(notes).permissions(), fs::perms(0644));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// ---------------------------------------------------------------- a medium that refuses

// CI runs as root, which may write anywhere: the child drops to an unprivileged user.
TEST_F(BadStore, AFolderThatCannotBeWrittenKeepsWhatItCanReadAndReportsTheLoss) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    constexpr uid_t kNobody = 65534;
    fs::permissions(dir_, fs::perms(0755));
    fs::permissions(data(), fs::perms(0755));
    fs::permissions(data() / "bombcube", fs::perms(0755));
    // No profile yet: nothing to keep, nothing can be made.
    child::Result r = headless(profile(), "pref Money 5\nframes 1\n", as(kNobody));
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_EQ(lines(r.err), 2) << r.err;
    EXPECT_FALSE(fs::exists(profile()));

    // A profile it may read but not write: it plays on what it holds.
    {
        Db db(profile());
        db.exec(std::string(kTable) + "INSERT INTO prefs VALUES('HighScore', 321), ('Money', 40);");
    }
    fs::permissions(profile(), fs::perms(0644));
    const std::string bytes = readBytes(profile());
    r = headless(profile(), "expect pref HighScore 321\nexpect pref Money 40\npref Money 41\nframes 1\n",
                 as(kNobody));
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_EQ(lines(r.err), 2) << r.err;
    EXPECT_NE(r.err.find("the 2 values it could read"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(profile()), bytes);
}

// A full disk, made with a file-size limit on the child.
TEST_F(BadStore, AFullDiskEndsInExitThreeAndANearlyFullOneInNone) {
    const fs::path store = dir_ / "store.db";
    child::Result r = headless(store, "pref Money 5\nframes 1\n", limited(0));
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_GE(lines(r.err), 1) << r.err;
    EXPECT_LE(lines(r.err), 3) << r.err;
    EXPECT_NE(r.err.find("at quit"), std::string::npos) << r.err;

    // 300 frames that each change a value fit in 100 KB: the log stays small.
    fs::remove(store);
    std::string script;
    for (int i = 1; i <= 300; ++i) script += "pref Money " + std::to_string(i) + "\nframes 1\n";
    r = headless(store, script, limited(100 * 1024));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Db(store).values().at("Money"), 300);

    // The bot on a store that cannot keep its runs (a whole run: slow under the sanitizers).
    fs::remove(store);
    child::Options bot = limited(0);
    bot.timeLimit = std::chrono::seconds(300);
    r = child::run({"--bot", "--store", store.string(), "--runs", "1"}, bot);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_LE(lines(r.err), 3) << r.err;
    EXPECT_NE(r.err.find("at quit"), std::string::npos) << r.err;
}

// Another program holding the store's write lock: the quit commit waits a
// while and tries again; when the lock never comes free the run ends in 3.
TEST_F(BadStore, ALockHeldAtQuitIsWaitedForThenReported) {
    const fs::path store = dir_ / "store.db";
    Db(store).exec(std::string("PRAGMA journal_mode=WAL;") + kTable);
    const std::string script = "pref Money 7\nframes 2\n";
    {
        Db other(store);
        other.exec("BEGIN IMMEDIATE");
        const child::Result r = headless(store, script);
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_EQ(lines(r.err), 2) << r.err;
        EXPECT_NE(r.err.find("at quit"), std::string::npos) << r.err;
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(Db(store).values().count("Money"), 0u);

    // Freed while the child waits at quit: everything is saved.
    Db other(store);
    other.exec("BEGIN IMMEDIATE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.exec("ROLLBACK");
    });
    const child::Result r = headless(store, script);
    release.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Db(store).values().at("Money"), 7);
}

// ---------------------------------------------------------------- values out of range

// A few keys have a range the game relies on: a value outside it in the file is
// corrected as the file is opened, in one line each; every other value is kept.
TEST_F(BadStore, HeartsAndTheOnOffSwitchesAreBroughtIntoRangeAtLoadAndNothingElse) {
    struct Case {
        const char* rows;      // inserted into a fresh store
        const char* script;    // what the driver then finds
        Values after;          // in the file after the run
        std::vector<std::string> said;  // each a line on stderr
    };
    const std::vector<Case> cases = {
        {"('xHearts', -4)", "expect pref xHearts 0\n", {{"xHearts", 0}}, {"\"xHearts\" = -4", "uses 0"}},
        {"('xHearts', 7)", "expect pref xHearts 3\n", {{"xHearts", 3}}, {"\"xHearts\" = 7", "uses 3"}},
        {"('xHearts', -2147483648)", "expect pref xHearts 0\n", {{"xHearts", 0}}, {"-2147483648"}},
        {"('Sound', 5)", "expect pref Sound 1\n", {{"Sound", 1}}, {"\"Sound\" = 5", "uses 1"}},
        {"('Sound', -1)", "expect pref Sound 1\n", {{"Sound", 1}}, {"\"Sound\" = -1"}},
        {"('Music', -3)", "expect pref Music 1\n", {{"Music", 1}}, {"\"Music\" = -3", "uses 1"}},
        {"('Vibration', 2)", "expect pref Vibration 1\n", {{"Vibration", 1}}, {"\"Vibration\" = 2"}},
        // Calm motion is on for 1 alone: any other value reads as off.
        {"('ReduceMotion', 9)", "expect pref ReduceMotion 0\n", {{"ReduceMotion", 0}}, {"\"ReduceMotion\" = 9", "uses 0"}},
        // In range, or not one of those keys: as stored, and absent keys stay absent.
        {"('xHearts', 0), ('Sound', 0), ('Music', 0), ('ReduceMotion', 1), ('Level', 7), ('Money', -5), "
         "('BlueBlock', 2), ('RedBlock', 2)",
         "expect pref xHearts 0\nexpect pref Sound 0\nexpect pref Music 0\nexpect pref ReduceMotion 1\n"
         "expect pref Level 7\nexpect pref Money -5\nexpect pref HighScore 0\n",
         {{"xHearts", 0}, {"Sound", 0}, {"Music", 0}, {"ReduceMotion", 1}, {"Level", 7}, {"Money", -5},
          {"BlueBlock", 2}, {"RedBlock", 2}},
         {}},
        // The driver's own writes are no load.
        {"('xHearts', 2)", "pref xHearts -4\nexpect pref xHearts -4\n", {{"xHearts", -4}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const fs::path store = dir_ / "hearts.db";
        fs::remove(store);
        Db(store).exec(std::string(kTable) + "INSERT INTO prefs VALUES" + c.rows + ";");
        const child::Result r = headless(store, c.script);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(lines(r.err), c.said.empty() ? 0 : 1) << r.err;
        for (const std::string& part : c.said) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        EXPECT_EQ(Db(store).values(), c.after);
    }
}

// ---------------------------------------------------------------- where a recording goes

// --record never writes over the profile, its companions, a link or anything
// that is not an earlier recording: refused before the game starts, one line,
// exit 2, every file as it was.
TEST_F(BadStore, ARecordingIsRefusedOverAFileTheGameDidNotMake) {
    const fs::path store = dir_ / "p.db";
    {
        Db db(store);
        db.exec(std::string("PRAGMA journal_mode=WAL;") + kTable + "INSERT INTO prefs VALUES('Money', 4242);");
        db.keepLogAtClose();
    }
    writeBytes(withSuffix(store, ".damaged.2"), "an old copy");
    const fs::path notes = dir_ / "t.txt";
    writeBytes(notes, "x\n");
    fs::permissions(notes, fs::perms(0644));
    fs::create_symlink(notes, dir_ / "l.play");
    fs::create_symlink(store, dir_ / "store-link.play");
    fs::create_hard_link(store, dir_ / "hard.play");
    fs::create_directories(dir_ / "folder.play");
    ASSERT_EQ(::mkfifo((dir_ / "pipe.play").c_str(), 0600), 0);
    writeBytes(dir_ / "empty.play", "");
    writeBytes(dir_ / "notes.play", "seed 1\n# bombcube 1.0: a recorded session\n");
    const std::vector<std::string> named = {
        store.string(), withSuffix(store, "-wal").string(), withSuffix(store, "-shm").string(),
        withSuffix(store, "-journal").string(), withSuffix(store, ".damaged.2").string(),
        withSuffix(store, ".damaged.9").string(), (dir_ / "." / "p.db").string(), (dir_ / "l.play").string(),
        (dir_ / "store-link.play").string(), (dir_ / "hard.play").string(), (dir_ / "folder.play").string(),
        (dir_ / "pipe.play").string(), (dir_ / "empty.play").string(), (dir_ / "notes.play").string(),
    };
    std::map<fs::path, std::string> before;
    for (const auto& e : fs::directory_iterator(dir_))
        if (fs::is_regular_file(fs::symlink_status(e.path()))) before[e.path()] = readBytes(e.path());
    for (const std::string& file : named) {
        SCOPED_TRACE(file);
        const child::Result r = window({"--store", store.string(), "--record", file});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        for (const auto& [path, bytes] : before) EXPECT_EQ(readBytes(path), bytes) << path;
    }
    // The store named through a link: its files are where the link leads.
    fs::create_symlink(store, dir_ / "sl.db");
    for (const fs::path& file : {store, withSuffix(store, "-wal"), withSuffix(store, "-journal")}) {
        SCOPED_TRACE(file);
        const child::Result r = window({"--store", (dir_ / "sl.db").string(), "--record", file.string()});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        for (const auto& [path, bytes] : before) EXPECT_EQ(readBytes(path), bytes) << path;
    }
    EXPECT_FALSE(fs::exists(withSuffix(store, "-journal")));
    EXPECT_FALSE(fs::exists(withSuffix(store, ".damaged.9")));
    EXPECT_TRUE(fs::is_symlink(dir_ / "l.play"));
    EXPECT_EQ(fs::status(notes).permissions(), fs::perms(0644));
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.play"));
    EXPECT_EQ(Db(store).values().at("Money"), 4242);
}

// An earlier recording is replaced whole, by a private file made beside it; the
// leftovers of a write that was cut short go.
TEST_F(BadStore, ARecordingReplacesAnEarlierOneAndLeavesNoTemporaryFile) {
    const fs::path file = dir_ / "rec.play";
    writeBytes(file, "# bombcube 0.9: a recorded session; replay it with bombcube --headless\nold\n");
    fs::permissions(file, fs::perms(0644));
    const fs::path leftover = dir_ / ".rec.play.0123456789ab.tmp";
    const fs::path other = dir_ / ".rec.play.mine.tmp";
    writeBytes(leftover, "half a recording");
    writeBytes(other, "not a leftover of the game's");
    const child::Result r = window({"--record", file.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string text = readBytes(file);
    EXPECT_EQ(text.rfind("# bombcube ", 0), 0u) << text;
    EXPECT_NE(text.find("\nframes "), std::string::npos) << text;
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(readBytes(other), "not a leftover of the game's");
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path() != other) {
            EXPECT_NE(e.path().filename().string().rfind(".rec.play.", 0), 0u) << e.path();
        }

    // And the new recording replays.
    const child::Result replay = child::run({"--headless", file.string()}, child::in(data()));
    EXPECT_EQ(replay.code, 0) << replay.err;

    // A disk that fills up leaves it whole, and the run that asked for it says so and fails.
    child::Options full = limited(0);
    const child::Result r2 = child::run({"--software", "--frames", "20", "--record", file.string()}, full);
    EXPECT_EQ(r2.signal, 0);
    EXPECT_EQ(r2.code, 3) << r2.err;
    EXPECT_NE(r2.err.find("cannot write the recording " + file.string()), std::string::npos) << r2.err;
    EXPECT_EQ(readBytes(file), text);
}

// The session kept beside the profile: a link or a folder in its place is left
// alone, and a disk that fills up leaves the earlier one whole.
TEST_F(BadStore, TheLastSessionIsKeptOnlyInAFileOfItsOwn) {
    const fs::path last = data() / "bombcube" / "last.play";
    const fs::path target = dir_ / "t.txt";
    writeBytes(target, "x\n");
    fs::permissions(target, fs::perms(0644));
    fs::create_symlink(target, last);
    child::Result r = window();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("not kept"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_symlink(last));
    EXPECT_EQ(readBytes(target), "x\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));

    fs::remove(last);
    fs::create_directories(last);
    r = window();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_TRUE(fs::is_directory(last));

    fs::remove(last);
    const std::string earlier = "# bombcube 0.9: a recorded session; replay it with bombcube --headless\nframes 1\n";
    writeBytes(last, earlier);
    child::Options full = limited(0);
    r = child::run({"--software", "--frames", "20"}, full);
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_NE(r.code, -1);
    EXPECT_NE(r.err.find("last.play"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(last), earlier);
    for (const auto& e : fs::directory_iterator(last.parent_path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

}  // namespace
