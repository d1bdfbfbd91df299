#include "host/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/files.h"

namespace {

namespace fs = std::filesystem;
using files::readBytes;
using files::writeBytes;
using Values = std::map<std::string, std::int32_t>;

// Compares without printing the bytes of a whole database on failure.
testing::AssertionResult sameBytes(const fs::path& file, const std::string& expected) {
    // An absent file gets its own message, so it isn't mistaken for one with different contents.
    if (!fs::exists(file)) return testing::AssertionFailure() << file << " does not exist";
    const std::string actual = readBytes(file);
    if (actual == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << file << " holds " << actual.size() << " bytes that differ from the "
                                       << expected.size() << " expected";
}

// Keeps only the permission bits, so the result compares directly with values such as 0600. If
// stat fails, the expectation is recorded and the zeroed struct yields 0.
unsigned mode(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 0777;
}

// Appends to the name itself, where the / operator would make a child path: profile.db and -wal
// give profile.db-wal.
fs::path withSuffix(fs::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

// A second, independent connection to the same file: sees what really reached it.
class RawDb {
public:
    // The create flag lets the same class build test files from nothing as well as inspect the
    // store's.
    explicit RawDb(const fs::path& file) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        // The handle is taken over even after a failed open, because SQLite usually hands one back
        // that still has to be closed.
        db_.reset(db);
    }
    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        // SQLite allocates the message, so SQLite has to free it; on success it is null and this
        // does nothing.
        sqlite3_free(error);
    }
    // The first column of the first row.
    std::int64_t integer(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sql;
        // Finalizes the statement after the result has been read, so that no open read outlives
        // the call and gets in the way of the store's checkpoints.
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
        EXPECT_EQ(sqlite3_step(raw), SQLITE_ROW) << sql;
        return sqlite3_column_int64(raw, 0);
    }
    // Leaves the log file beside the database at close, as a crash would.
    void keepLogAtClose() { sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    // Changes whenever another connection commits to the file.
    std::int64_t dataVersion() { return integer("PRAGMA data_version"); }

private:
    // The deleter is a function pointer and has to be given here along with the null handle.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db_{nullptr, &sqlite3_close_v2};
};

// Gives each test its own directory, so a log or a moved copy from one test can't be met by
// another.
class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the name
        // is final only after the call.
        std::string name = (fs::temp_directory_path() / "bombcube-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / "profile.db"; }
    fs::path wal() const { return withSuffix(file(), "-wal"); }
    // A log that doesn't exist counts as zero bytes, so sizes can be compared before and after one
    // appears.
    std::uintmax_t walSize() const { return fs::exists(wal()) ? fs::file_size(wal()) : 0; }

    fs::path dir_;
};

TEST_F(SqlitePrefsTest, ValuesSurviveReopening) {
    // The values reach both ends of the 32-bit range. The keys include an empty one, one outside
    // ASCII, and some with quotes and SQL text that would break a statement put together by
    // joining strings.
    const Values values = {
        {"coins", 1250},
        {"zero", 0},
        {"negative", -7},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"", 3},
        {"it's \"quoted\"", 4},
        {"'); DROP TABLE prefs; --", 5},
        {"ключ ✓", 6},
    };
    {
        host::SqlitePrefs store(file());
        EXPECT_TRUE(store.all().empty());
        for (const auto& [key, value] : values) store.set(key, value);
        store.commit();
        // All nine keys set before the commit share one transaction.
        EXPECT_EQ(store.transactions(), 1u);
    }
    // A silent open shows that the store accepts its own file as it is; a file that had to be
    // moved aside would be reported.
    testing::internal::CaptureStderr();
    host::SqlitePrefs store(file());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.all(), values);
    EXPECT_TRUE(store.has("zero"));
    // Loading values from the file must not mark them as changed, or each start would lead to a
    // write.
    EXPECT_FALSE(store.dirty());

    RawDb raw(file());
    // SQLite stores a type with each value, so this confirms that all nine were written as
    // integers and not as text.
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs WHERE typeof(value) = 'integer'"),
              static_cast<std::int64_t>(values.size()));
}

TEST_F(SqlitePrefsTest, ClosingCommitsWhatIsDirty) {
    {
        // One commit is followed by two more changes, and only the destructor at the end of this
        // block can write those.
        host::SqlitePrefs store(file());
        store.set("level", 4);
        store.commit();
        store.set("level", 5);
        store.set("coins", 30);
        EXPECT_TRUE(store.dirty());
    }
    host::SqlitePrefs store(file());
    EXPECT_EQ(store.all(), (Values{{"level", 5}, {"coins", 30}}));
}

TEST_F(SqlitePrefsTest, UnchangedValuesReachNoDisk) {
    {
        host::SqlitePrefs store(file());
        store.set("coins", 5);
        store.commit();
        ASSERT_TRUE(store.writeThrough());
        RawDb raw(file());
        const auto version = raw.dataVersion();
        const auto size = walSize();

        store.set("coins", 5);
        store.commit();
        store.commit();
        ASSERT_TRUE(store.writeThrough());
        EXPECT_FALSE(store.dirty());
        EXPECT_EQ(store.transactions(), 1u);
        EXPECT_EQ(raw.dataVersion(), version);
        EXPECT_EQ(walSize(), size);

        // The same probes do see a real change.
        store.set("coins", 6);
        store.commit();
        ASSERT_TRUE(store.writeThrough());
        EXPECT_EQ(store.transactions(), 2u);
        EXPECT_NE(raw.dataVersion(), version);
        EXPECT_GT(walSize(), size);
        EXPECT_EQ(raw.integer("SELECT value FROM prefs WHERE key = 'coins'"), 6);
    }
    // A value loaded at open counts as unchanged as well.
    host::SqlitePrefs store(file());
    RawDb raw(file());
    const auto version = raw.dataVersion();
    const auto size = walSize();
    store.set("coins", 6);
    store.commit();
    EXPECT_EQ(store.transactions(), 0u);
    EXPECT_EQ(raw.dataVersion(), version);
    EXPECT_EQ(walSize(), size);
}

TEST_F(SqlitePrefsTest, SeveralChangedKeysCommitInOneTransaction) {
    host::SqlitePrefs store(file());
    RawDb raw(file());
    // Each transaction appends its pages to the log once; one transaction per key
    // would append them once per key.
    auto before = walSize();
    store.set("a", 1);
    store.commit();
    ASSERT_TRUE(store.writeThrough());
    const auto oneKey = walSize() - before;

    before = walSize();
    const auto version = raw.dataVersion();
    const auto written = store.written();
    for (const char* key : {"b", "c", "d", "e"}) store.set(key, 2);
    store.set("a", 3);
    store.commit();
    ASSERT_TRUE(store.writeThrough());
    EXPECT_EQ(store.written(), written + 1);
    EXPECT_GT(oneKey, 0u);
    EXPECT_EQ(walSize() - before, oneKey);
    EXPECT_EQ(store.transactions(), 2u);
    EXPECT_NE(raw.dataVersion(), version);
    EXPECT_EQ(raw.integer("SELECT sum(value) FROM prefs"), 3 + 4 * 2);
}

// A commit a frame must not grow the log page by page until a far checkpoint:
// on a nearly full disk that is what fails first.
TEST_F(SqlitePrefsTest, TheLogStaysSmallOverManyCommits) {
    host::SqlitePrefs store(file());
    std::uintmax_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        store.set("Money", i);
        store.set("HighScore", i / 3);
        store.commit();
        largest = std::max(largest, walSize());
    }
    EXPECT_EQ(store.transactions(), 2000u);
    ASSERT_TRUE(store.settle());
    largest = std::max(largest, walSize());
    EXPECT_LE(largest, 64u * 1024u);
    EXPECT_EQ(RawDb(file()).integer("SELECT value FROM prefs WHERE key = 'Money'"), 1999);
}

TEST_F(SqlitePrefsTest, RefusedWriteKeepsValuesDirtyAndRetries) {
    host::SqlitePrefs store(file());
    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");  // holds the write lock

    // The frame hands the values over and goes on; the writer is refused, keeps
    // them, says so once, and tries again when asked and with the next commit.
    testing::internal::CaptureStderr();
    store.set("coins", 9);
    store.commit();
    EXPECT_FALSE(store.settle());
    EXPECT_FALSE(store.settle());
    store.set("gems", 4);
    store.commit();
    EXPECT_FALSE(store.settle());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.written(), 0u);
    EXPECT_EQ(store.get("coins"), 9);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("could not save"), std::string::npos) << err;
    EXPECT_EQ(other.integer("SELECT count(*) FROM prefs"), 0);

    other.exec("ROLLBACK");
    EXPECT_TRUE(store.settle());
    EXPECT_EQ(store.written(), 1u) << "what was kept and what came after, in one transaction";
    EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'coins'"), 9);
    EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'gems'"), 4);
}

// Going to the background waits for the writer and folds the log into the
// file itself: what was committed is there even for a reader that ignores the log.
TEST_F(SqlitePrefsTest, SettlingFoldsTheLogIntoTheFile) {
    host::SqlitePrefs store(file());
    store.set("coins", 7);
    store.commit();
    ASSERT_TRUE(store.writeThrough());
    auto inFileItself = [&] {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + fs::absolute(file()).string() + "?mode=ro&immutable=1";
        EXPECT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        std::int64_t v = -1;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coins'", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    EXPECT_NE(inFileItself(), 7) << "still only in the log";
    ASSERT_TRUE(store.settle());
    EXPECT_EQ(inFileItself(), 7);
}

// Refused, the writer tries again on its own after a while: a value changed
// once in a menu reaches the file even if nothing else changes.
TEST_F(SqlitePrefsTest, ARefusedWriteIsTriedAgainWithoutAsking) {
    host::SqlitePrefs store(file());
    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");
    testing::internal::CaptureStderr();
    store.set("coins", 3);
    store.commit();
    EXPECT_FALSE(store.settle());
    other.exec("ROLLBACK");
    for (int i = 0; i < 200 && store.written() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.written(), 1u);
    EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'coins'"), 3);
}

// The quit commit waits for the writer and holds out for the lock a while: a
// value handed over while another program held the file is kept at quit.
TEST_F(SqlitePrefsTest, TheQuitCommitWritesWhatTheWriterWasRefused) {
    {
        host::SqlitePrefs store(file());
        RawDb other(file());
        other.exec("BEGIN IMMEDIATE");
        testing::internal::CaptureStderr();
        store.set("coins", 5);
        store.commit();
        EXPECT_FALSE(store.settle());
        other.exec("ROLLBACK");
        EXPECT_TRUE(store.finish());
        testing::internal::GetCapturedStderr();
        store.set("coins", 6);  // after quit: written at once, on this thread
        store.commit();
        EXPECT_FALSE(store.dirty());
    }
    EXPECT_EQ(RawDb(file()).integer("SELECT value FROM prefs WHERE key = 'coins'"), 6);
}

// Builds a file that is no usable store at the given path.
struct DamageCase {
    const char* name;
    // Called with a path where nothing exists yet; whatever it leaves there is what the store will
    // find.
    std::function<void(const fs::path&)> make;
};

// The temporary connection closes at the end of the statement, so the file is complete when the
// caller reads its bytes.
void sqliteFile(const fs::path& file, const std::string& sql) { RawDb(file).exec(sql); }

// The text primary key makes SQLite build the index sqlite_autoindex_prefs_1, which one damage
// case overwrites. SQLite also allows NULL in such a key, which a salvage case relies on.
const char* const kPrefsTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// Files the game cannot read at all, or that fail the integrity check: moved
// aside whole.
const DamageCase kDamageCases[] = {
    {"garbage", [](const fs::path& f) {
         // The 35-byte line is repeated until the file holds 5005 bytes, none of which form a
         // SQLite header.
         std::string bytes;
         while (bytes.size() < 5000) bytes += "this is not a database, only bytes\n";
         writeBytes(f, bytes);
     }},
    {"no prefs table", [](const fs::path& f) {
         // This is a sound database, so only a look at its tables can reject it; the level in the
         // other table must not be picked up.
         sqliteFile(f, "CREATE TABLE scores(key TEXT, value INTEGER); INSERT INTO scores VALUES('level', 3);");
     }},
    // The rows read fine; only the integrity check sees the broken index page.
    {"bad index page", [](const fs::path& f) {
         std::int64_t page = 0, pageSize = 0;
         {
             // The connection lives in its own block so that it has closed before the file's bytes
             // are read and changed.
             RawDb raw(f);
             raw.exec(std::string(kPrefsTable) + "INSERT INTO prefs VALUES('level', 3), ('coins', 40);");
             page = raw.integer("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
             pageSize = raw.integer("PRAGMA page_size");
             EXPECT_EQ(raw.integer("SELECT sum(value) FROM prefs NOT INDEXED"), 43);
         }
         std::string bytes = readBytes(f);
         // Page 1 holds the database header and the schema; overwriting it would make the whole
         // file unreadable instead of breaking one index.
         ASSERT_GT(page, 1);
         ASSERT_GE(bytes.size(), static_cast<std::size_t>(page * pageSize));
         // Pages count from 1, so page 3 with 4096-byte pages starts at byte 8192. The twelve
         // bytes cover the header of the index page.
         std::fill_n(bytes.begin() + (page - 1) * pageSize, 12, '\xff');
         writeBytes(f, bytes);
         RawDb raw(f);
         // A scan of the table alone still gives 3 + 40, which proves that the rows survived and
         // only the index is broken.
         EXPECT_EQ(raw.integer("SELECT sum(value) FROM prefs NOT INDEXED"), 43);
     }},
    {"truncated", [](const fs::path& f) {
         {
             RawDb raw(f);
             raw.exec(std::string(kPrefsTable) + "INSERT INTO prefs VALUES('level', 3);");
             // The blob spreads over several pages, so cutting the file in half removes whole
             // pages that the database still counts on.
             raw.exec("CREATE TABLE filler(x); INSERT INTO filler VALUES(zeroblob(20000));");
         }
         std::string bytes = readBytes(f);
         writeBytes(f, bytes.substr(0, bytes.size() / 2));
     }},
};

TEST_F(SqlitePrefsTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    for (const auto& damage : kDamageCases) {
        SCOPED_TRACE(damage.name);
        // The cases share one directory, and a .damaged file left by the previous case would push
        // the next copy to a numbered name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        damage.make(file());
        // Taken before the store opens the file, as the reference for the moved copy.
        const std::string bytes = readBytes(file());
        ASSERT_FALSE(bytes.empty());

        testing::internal::CaptureStderr();
        {
            host::SqlitePrefs store(file());
            EXPECT_TRUE(store.all().empty());
            // No commit follows, so this value reaches the new file through the destructor.
            store.set("fresh", 1);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const fs::path moved = withSuffix(file(), ".damaged");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(file().string() + " was damaged"), std::string::npos) << err;
        EXPECT_NE(err.find("moved to " + moved.string()), std::string::npos) << err;
        EXPECT_NE(err.find("empty profile"), std::string::npos) << err;
        EXPECT_TRUE(sameBytes(moved, bytes));

        // The new store works and is itself healthy.
        testing::internal::CaptureStderr();
        // Opening once more without a message shows that the replacement passes the same checks
        // that the damaged file failed.
        host::SqlitePrefs store(file());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(store.all(), (Values{{"fresh", 1}}));
        // The replacement is a file the game made, so it is private whatever mode the damaged one
        // had.
        EXPECT_EQ(mode(file()), 0600u);
    }
}

// A file that passes the integrity check but holds what the game cannot use:
// every text key with a 32-bit integer value is kept, the file goes aside as it
// was, and the line names what was dropped.
struct SalvageCase {
    const char* name;
    // Runs straight after the standard table is created, so only the rows are unusual.
    const char* sql;
    Values kept;
    const char* dropped;  // found in the line
};

// SQLite lets an integer column hold text or a real number that it can't convert, so these rows
// are accepted. The range cases sit one step outside the limits: 2147483648 and -2147483649 are
// dropped, while -2147483648 is kept.
const SalvageCase kSalvageCases[] = {
    {"text value", "INSERT INTO prefs VALUES('Level', 3), ('Money', 'lots');", {{"Level", 3}},
     "\"Money\" is not an integer"},
    {"real value", "INSERT INTO prefs VALUES('Level', 3), ('Money', 1.5);", {{"Level", 3}},
     "\"Money\" is not an integer"},
    {"above 32 bits", "INSERT INTO prefs VALUES('Level', 3), ('Money', 2147483648);", {{"Level", 3}},
     "\"Money\" is outside 32 bits"},
    {"below 32 bits", "INSERT INTO prefs VALUES('Level', 3), ('Money', -2147483649), ('Min', -2147483648);",
     {{"Level", 3}, {"Min", std::numeric_limits<std::int32_t>::min()}}, "\"Money\" is outside 32 bits"},
    {"null key", "INSERT INTO prefs VALUES('Level', 3), (NULL, 1);", {{"Level", 3}}, "a key that is not text"},
    {"blob key", "INSERT INTO prefs VALUES('Level', 3), (x'4c6576656c', 9);", {{"Level", 3}},
     "a key that is not text"},
};

// Tables a little unlike the game's own; all their values are good.
struct LayoutCase {
    const char* name;
    const char* table;
};

// Each table differs from the standard one in a single respect, and the store must notice it even
// though every value can be used.
const LayoutCase kLayoutCases[] = {
    {"no NOT NULL", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"},
    {"type INT", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INT NOT NULL);"},
    {"extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT);"},
    {"no key", "CREATE TABLE prefs(key TEXT, value INTEGER NOT NULL);"},
};

// Opens the file twice: first to salvage it with one line on stderr, then to show that the new
// file needs no more repair. The caller must read the bytes before this call, because the first
// opening moves the file.
void expectSalvaged(const fs::path& file, const std::string& bytes, const Values& kept, const std::string& dropped) {
    testing::internal::CaptureStderr();
    {
        host::SqlitePrefs store(file);
        EXPECT_EQ(store.all(), kept);
        // Salvaged values must be saved during the opening itself; if they were only in memory, a
        // crash before the next commit would leave them in the moved copy alone.
        EXPECT_FALSE(store.dirty()) << "the kept values are in the new file already";
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const fs::path moved = withSuffix(file, ".damaged");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(dropped), std::string::npos) << err;
    EXPECT_NE(err.find("moved to " + moved.string()), std::string::npos) << err;
    // The text stops at the singular so that it also matches a plural: 17 kept values look for
    // "the 17 value". With none kept, the line must speak of an empty profile.
    EXPECT_NE(err.find(kept.empty() ? std::string("empty profile") : "the " + std::to_string(kept.size()) + " value"),
              std::string::npos)
        << err;
    EXPECT_TRUE(sameBytes(moved, bytes));

    // The new file is the game's own and opens without a word.
    testing::internal::CaptureStderr();
    host::SqlitePrefs store(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.all(), kept);
}

TEST_F(SqlitePrefsTest, ANearMissFileKeepsEveryUsableValue) {
    for (const auto& c : kSalvageCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sqliteFile(file(), std::string(kPrefsTable) + c.sql);
        expectSalvaged(file(), readBytes(file()), c.kept, c.dropped);
    }
    Values all;
    // Makes key0 to key16 with values from -3 to 15997, enough to show that salvage doesn't stop
    // after a few rows.
    for (int i = 0; i < 17; ++i) all["key" + std::to_string(i)] = i * 1000 - 3;
    std::string rows = "INSERT INTO prefs(key, value) VALUES";
    // Naming the columns lets the same rows go into the table with an extra column, where the note
    // stays NULL.
    for (const auto& [key, value] : all) rows += "('" + key + "', " + std::to_string(value) + "),";
    // Turns the comma after the last row into the end of the statement.
    rows.back() = ';';
    for (const auto& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sqliteFile(file(), std::string(c.table) + rows);
        expectSalvaged(file(), readBytes(file()), all, "laid out otherwise");
    }
}

TEST_F(SqlitePrefsTest, NoUsableColumnsKeepNothing) {
    // The row would do as a key and a value, but the column names don't match, so the store must
    // not guess and keeps nothing.
    sqliteFile(file(), "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('level', 3);");
    expectSalvaged(file(), readBytes(file()), {}, "no key and value columns");
}

TEST_F(SqlitePrefsTest, DamagedFileTakesItsLogAlong) {
    // The bad value lives only in the log, as after a crash before a checkpoint.
    {
        RawDb raw(file());
        // WAL mode comes first, so that the table and its rows are written to the log and not to
        // the main file.
        raw.exec(std::string("PRAGMA journal_mode=WAL;") + kPrefsTable +
                 "INSERT INTO prefs VALUES('level', 3), ('coins', 'lots');");
        // Closing the last connection normally checkpoints and deletes the log, so this must be
        // set before the block ends.
        raw.keepLogAtClose();
    }
    ASSERT_TRUE(fs::exists(wal()));
    // Both files are read before the store opens them, because opening may move or change either
    // one.
    const std::string bytes = readBytes(file());
    const std::string log = readBytes(wal());

    testing::internal::CaptureStderr();
    {
        host::SqlitePrefs store(file());
        // The good value was only in the log too, so finding it shows that the log was read before
        // the files were moved.
        EXPECT_EQ(store.all(), (Values{{"level", 3}}));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    const fs::path moved = withSuffix(file(), ".damaged");
    EXPECT_TRUE(sameBytes(moved, bytes));
    // SQLite finds a log by the database's name, so the log must be renamed to match the moved
    // file or its rows would be lost to the copy.
    EXPECT_TRUE(sameBytes(withSuffix(moved, "-wal"), log));
    // Nothing of the old log is left to be replayed into the new store.
    EXPECT_FALSE(fs::exists(wal()) && readBytes(wal()) == log);
    // The copy still holds what it held.
    RawDb copy(moved);
    EXPECT_EQ(copy.integer("SELECT count(*) FROM prefs WHERE key = 'coins' AND value = 'lots'"), 1);
}

TEST_F(SqlitePrefsTest, LaterDamageNeverOverwritesAnEarlierCopy) {
    const std::vector<std::string> copies = {".damaged", ".damaged.1", ".damaged.2"};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Overwrites the healthy store that the previous round left, with text that differs each
        // round so that the copies can be told apart.
        writeBytes(file(), "damaged file number " + std::to_string(i));
        testing::internal::CaptureStderr();
        host::SqlitePrefs store(file());
        const std::string err = testing::internal::GetCapturedStderr();
        // The trailing space keeps .damaged from also matching .damaged.1.
        EXPECT_NE(err.find("moved to " + withSuffix(file(), copies[i]).string() + " "), std::string::npos) << err;
    }
    // Checked after the last round, so an early copy replaced by a later one would show.
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_TRUE(sameBytes(withSuffix(file(), copies[i]), "damaged file number " + std::to_string(i)));
}

// A file the game makes is private from its first moment, whatever the umask;
// a file it finds is the player's, and keeps its mode.
TEST_F(SqlitePrefsTest, FileIsPrivateToTheUserWhenTheGameMakesIt) {
    struct Case {
        const char* name;
        std::optional<unsigned> existing;  // mode of a file already there
        unsigned expected;
    };
    for (const Case& c : {Case{"new file", std::nullopt, 0600u}, Case{"lax file", 0644u, 0644u},
                          Case{"group file", 0660u, 0660u}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.existing) {
            // SQLite takes an empty file for a new database, so this counts as an existing file
            // and not as damage.
            writeBytes(file(), "");
            // Set explicitly, so the starting mode doesn't depend on the umask the test runs
            // under.
            fs::permissions(file(), static_cast<fs::perms>(*c.existing));
        }
        // With no umask a file made with a lax mode would show it.
        const mode_t umaskBefore = ::umask(0);
        {
            // The umask belongs to the whole process, so the store is confined to this block and
            // the old mask is put back right after it.
            host::SqlitePrefs store(file());
            store.set("coins", 1);
            store.commit();
            EXPECT_EQ(mode(file()), c.expected);
            // The log exists only while the store is open, so its mode has to be checked inside
            // the block.
            EXPECT_EQ(mode(wal()), c.expected) << "the log takes the file's mode";
        }
        ::umask(umaskBefore);
        // Checked again after closing, since the final checkpoint must not change the mode either.
        EXPECT_EQ(mode(file()), c.expected);
        EXPECT_EQ(host::SqlitePrefs(file()).get("coins"), 1);
    }
}

TEST_F(SqlitePrefsTest, MissingDirectoriesAreCreatedPrivate) {
    // Two levels are missing below the test's directory, and both must come out private, not just
    // the innermost.
    const fs::path nested = dir_ / "data" / "bombcube" / "profile.db";
    {
        host::SqlitePrefs store(nested);
        store.set("coins", 2);
    }
    EXPECT_EQ(mode(dir_ / "data"), 0700u);
    EXPECT_EQ(mode(dir_ / "data" / "bombcube"), 0700u);
    EXPECT_EQ(host::SqlitePrefs(nested).get("coins"), 2);
}

// What is not a regular file at the path is never moved or changed: a path the
// player gave is refused, the game's own path leaves the game without a file
// (it starts, keeps nothing, and says so at quit when something changed).
TEST_F(SqlitePrefsTest, AFolderAtThePathIsLeftAlone) {
    // Puts a folder where the database should be, with a file inside that shows whether anything
    // was touched.
    fs::create_directories(file());
    writeBytes(file() / "keep", "kept");
    EXPECT_THROW(host::SqlitePrefs(file(), host::SqlitePrefs::Origin::Given), host::RefusedStore);
    EXPECT_EQ(readBytes(file() / "keep"), "kept");

    testing::internal::CaptureStderr();
    {
        // Without an origin the path counts as the game's own, so the constructor must succeed and
        // report that nothing will be saved.
        host::SqlitePrefs store(file());
        EXPECT_FALSE(store.saving());
        EXPECT_TRUE(store.finish()) << "nothing changed, nothing lost";
    }
    {
        host::SqlitePrefs store(file());
        store.set("Money", 5);
        store.commit();
        // The commit has nowhere to write, so the value stays dirty, and that is what makes finish
        // report a loss.
        EXPECT_TRUE(store.dirty());
        EXPECT_FALSE(store.finish());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // The two stores write three lines between them; the one about quitting belongs to the second,
    // which had a change to lose.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
    EXPECT_NE(err.find("cannot be saved"), std::string::npos) << err;
    EXPECT_NE(err.find("at quit"), std::string::npos) << err;
    EXPECT_EQ(readBytes(file() / "keep"), "kept");
    EXPECT_FALSE(fs::exists(withSuffix(file(), ".damaged")));
    // SQLite names its rollback journal after the database, so one left here would mean that a
    // write had been tried on the folder's path.
    EXPECT_FALSE(fs::exists(withSuffix(file(), "-journal")));
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // Saves the old value before changing it. A null value removes the variable, which is not the
    // same as setting it to an empty string.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is removed again and not left empty.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a later change.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // A real copy is needed, because the text getenv returns may be changed or freed by setenv.
    std::optional<std::string> old_;
};

TEST(SqlitePrefsDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* data;
        const char* home;
        const char* expected;
    };
    // An absolute data directory wins over the home directory. An empty or relative one is treated
    // as unset, and with neither variable usable the path falls back to the current directory.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/bombcube/profile.db"},
        {"/x/data", nullptr, "/x/data/bombcube/profile.db"},
        {nullptr, "/home/u", "/home/u/.local/share/bombcube/profile.db"},
        {"", "/home/u", "/home/u/.local/share/bombcube/profile.db"},
        {"relative/data", "/home/u", "/home/u/.local/share/bombcube/profile.db"},
        {nullptr, nullptr, "./bombcube-profile.db"},
        {"", "", "./bombcube-profile.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.data ? c.data : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // Both variables are set anew in each round and restored at its end, so no case inherits
        // from the one before, and the real environment returns afterwards.
        EnvVar data("XDG_DATA_HOME", c.data);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(host::SqlitePrefs::defaultPath(), fs::path(c.expected));
    }
}

}  // namespace
