// Bad stores, seen from outside: the program runs as a child (the window on
// SDL's offscreen driver, or the driver) on a profile prepared by the test.
// It starts every time, keeps what it can, moves a damaged file aside and says
// so in one line, and never ends as a success when a write was lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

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

TEST_F(BadStore, AGivenPathThatHoldsNoStoreIsRefusedUnchanged) {
    const fs::path notes = dir_ / "notes.txt";
    writeBytes(notes, "my notes\n");
    fs::permissions(notes, fs::perms(0644));
    const fs::path folder = dir_ / "folder";
    fs::create_directories(folder);
    for (const fs::path& p : {notes, folder, fs::path("/dev/null")}) {
        SCOPED_TRACE(p.string());
        for (const bool inWindow : {false, true}) {
            const child::Result r = inWindow ? window({"--store", p.string()}) : headless(p, "pref Money 5\nframes 1\n");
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

}  // namespace
