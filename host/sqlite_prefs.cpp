#include "host/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "host/escape.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// How long to wait for another holder of the file's write lock: a while at open and
// at quit, where nothing else is waiting; not at all at a frame's commit, which keeps
// its values dirty and tries again at the next frame instead of stalling it.
constexpr int kPatientWaitMs = 1000;
constexpr int kFrameWaitMs = 5;
// A failed quit commit is tried this many times in all, each waiting as above.
constexpr int kQuitAttempts = 3;
// A refused write is tried again with the next commit, or after this long.
constexpr std::chrono::milliseconds kRetryAfter{250};
// The log is folded into the file every few pages (on the writer's thread, which
// is the one that syncs the disk) and cut back after, so it stays well under
// 64 KB: the store holds a handful of keys, and a nearly full disk must not fill
// up with an ever longer log.
constexpr int kCheckpointPages = 8;
constexpr int kLogBytesKept = 64 * 1024;

// The files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Thrown while opening: the file is there but is not a store this game can use.
// What it held that the game can use is in `kept` when `salvaged`.
struct Damaged {
    std::string reason;
    std::map<std::string, std::int32_t> kept = {};
    bool salvaged = false;
};

// Thrown while opening: the medium refuses (no write access, a full disk, a lock
// held for long); the file itself may be fine.
struct Unusable {
    std::string reason;
};

// SQLite's files begin with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";  // and its terminating zero

enum class Head { Empty, Sqlite, Foreign, Unreadable };

Head headOf(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Head::Unreadable;
    char bytes[sizeof kSqliteHeader] = {};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof bytes)) {
        const ssize_t n = ::read(fd, bytes + got, sizeof bytes - static_cast<std::size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    if (got == 0) return Head::Empty;
    if (got == static_cast<ssize_t>(sizeof bytes) && std::memcmp(bytes, kSqliteHeader, sizeof bytes) == 0)
        return Head::Sqlite;
    return Head::Foreign;
}

// A read-only URI for the file that ignores locks and logs: what is in the file itself.
std::string immutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// What the reading of a file found that it cannot use, in one line.
class Dropped {
public:
    void add(std::string what) {
        if (shown_.size() < kShown) shown_.push_back(std::move(what));
        ++count_;
    }
    bool empty() const { return count_ == 0; }
    std::string text() const {
        std::string t;
        for (const std::string& s : shown_) t += (t.empty() ? "" : ", ") + s;
        if (count_ > shown_.size()) t += " and " + std::to_string(count_ - shown_.size()) + " more";
        return t;
    }

private:
    static constexpr std::size_t kShown = 4;
    std::vector<std::string> shown_;
    std::size_t count_ = 0;
};

std::string shownKey(const std::string& key) { return shownQuoted(key); }

std::string errorText(int error) { return std::generic_category().message(error); }

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

fs::path withSuffix(fs::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

bool taken(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(file, ignored));
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& what) {
    const std::string message = shown(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw Damaged{message};
    throw Unusable{what + ": " + message};
}

std::string columnText(sqlite3_stmt* statement, int column);

// Reads every row of prefs(key, value) that the game can use; what it cannot is in `dropped`.
std::map<std::string, std::int32_t> readRows(sqlite3* db, Dropped& dropped) {
    std::map<std::string, std::int32_t> values;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        dropped.add("its prefs table has no key and value columns");
        return values;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> rows(raw, &sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) {
            dropped.add("a key that is not text");
            continue;
        }
        const std::string key = columnText(raw, 0);
        if (sqlite3_column_type(raw, 1) != SQLITE_INTEGER) {
            dropped.add("the value of " + shownKey(key) + " is not an integer");
            continue;
        }
        const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            dropped.add("the value of " + shownKey(key) + " is outside 32 bits");
            continue;
        }
        if (!values.emplace(key, static_cast<std::int32_t>(value)).second)
            dropped.add("a second value of " + shownKey(key));
    }
    if (rc != SQLITE_DONE) fail(db, rc, "read");
    return values;
}

// A file read by another program: no trigger or view of it runs functions of ours.
void distrust(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// The values in the file itself, read without writing anything beside it.
std::map<std::string, std::int32_t> readOnly(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(immutableUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK) return {};
    distrust(raw);
    Dropped ignored;
    try {
        return readRows(raw, ignored);
    } catch (...) {
        return {};
    }
}

// Missing directories are made private to the user, like the file they will hold.
void makeDirectories(const fs::path& dir) {
    std::error_code ignored;
    if (dir.empty() || fs::is_directory(dir, ignored)) return;
    if (dir.parent_path() != dir) makeDirectories(dir.parent_path());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw Unusable{"cannot create the directory " + shown(dir.string()) + ": " + errorText(errno)};
}

// Creates the file with mode 0600 before SQLite sees it, so it is never readable by
// others, not even for a moment. A file already there is the player's: its mode stays.
void createPrivate(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) return;
    if (fd < 0) throw Unusable{"cannot create it: " + errorText(errno)};
    (void)::fchmod(fd, 0600);  // whatever the umask
    ::close(fd);
}

// 0 or the errno; never replaces an existing file.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: look first, then rename.
    if (taken(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Renames the file and its companions to the first free `.damaged` name; returns it.
fs::path moveAside(const fs::path& file) {
    constexpr unsigned kMaxCopies = 10000;
    for (unsigned n = 0; n < kMaxCopies; ++n) {
        const fs::path target = withSuffix(file, n == 0 ? ".damaged" : ".damaged." + std::to_string(n));
        bool free = !taken(target);
        for (const char* companion : kCompanions) free = free && !taken(withSuffix(target, companion));
        if (!free) continue;
        const int error = renameNoReplace(file, target);
        if (error == EEXIST) continue;
        if (error != 0) throw Unusable{"it cannot be moved to " + shown(target.string()) + ": " + errorText(error)};
        // A log left beside a new file would be replayed into it: it must go too.
        for (const char* companion : kCompanions) {
            const fs::path from = withSuffix(file, companion);
            if (!taken(from)) continue;
            const fs::path to = withSuffix(target, companion);
            if (const int e = renameNoReplace(from, to); e != 0)
                throw Unusable{shown(from.string()) + " cannot be moved to " + shown(to.string()) + ": " + errorText(e)};
        }
        return target;
    }
    throw Unusable{"every name for a copy of it is taken"};
}

// Steps a statement that returns no rows and makes it ready for the next run.
int run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

void SqlitePrefs::CloseDb::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void SqlitePrefs::Finalize::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

SqlitePrefs::SqlitePrefs(std::filesystem::path file, Origin origin)
    : file_(std::move(file)),
      writer_([this](const std::map<std::string, std::int32_t>& changed) { return writeNow(changed); },
              [this](bool asked) { tidy(asked); }, kRetryAfter) {
    std::map<std::string, std::int32_t> values = start(origin);
    if (!writeBack_) {
        onFile_ = values;
        preload(std::move(values));
        return;
    }
    // Values kept from a file moved aside go into the new one at once.
    for (const auto& [key, value] : values) set(key, value);
    commit();
    writer_.settle();
}

std::map<std::string, std::int32_t> SqlitePrefs::start(Origin origin) {
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    const bool there = !ec && fs::exists(status);
    if (there && !fs::is_regular_file(status)) {
        if (origin == Origin::Given) throw RefusedStore(shown(file_.string()) + " is not a regular file; nothing was changed");
        return unsaved("it is not a regular file, and it is left as it is", {});
    }
    if (there) {
        const Head head = headOf(file_);
        if (head == Head::Foreign) {
            if (origin == Origin::Given)
                throw RefusedStore(shown(file_.string()) + " is neither empty nor an SQLite file; nothing was changed");
            return replace("it is not an SQLite file", {}, false);
        }
        if (head == Head::Unreadable) return unsaved("it cannot be read: " + errorText(errno), {});
    }
    try {
        makeDirectories(file_.parent_path());
        createPrivate(file_);
        return open();
    } catch (const Damaged& damage) {
        close();
        return replace(damage.reason, damage.kept, damage.salvaged);
    } catch (const Unusable& u) {
        close();
        return unsaved(u.reason, there ? readOnly(file_) : std::map<std::string, std::int32_t>{});
    }
}

namespace {
std::string startsOn(std::size_t kept) {
    if (kept == 0) return "the game starts with an empty profile";
    return "the game goes on with the " + std::to_string(kept) + (kept == 1 ? " value" : " values") + " it could read";
}
}  // namespace

std::map<std::string, std::int32_t> SqlitePrefs::replace(const std::string& reason,
                                                         std::map<std::string, std::int32_t> kept, bool salvaged) {
    fs::path moved;
    try {
        moved = moveAside(file_);
    } catch (const Unusable& u) {
        return unsaved((salvaged ? "it holds entries the game cannot use (" : "it is damaged (") + reason + ") and " +
                           u.reason,
                       std::move(kept));
    }
    std::cerr << "bombcube: the profile file " + shown(file_.string()) +
                     (salvaged ? " held entries the game cannot use (" : " was damaged (") + reason +
                     "); it was moved to " + shown(moved.string()) + " and " + startsOn(kept.size()) + "\n";
    try {
        createPrivate(file_);
        if (!open().empty()) throw Unusable{"a new file appeared in its place"};
    } catch (const Damaged& again) {
        close();
        return unsaved("a new file cannot be made: " + again.reason, std::move(kept));
    } catch (const Unusable& u) {
        close();
        return unsaved("a new file cannot be made: " + u.reason, std::move(kept));
    }
    writeBack_ = true;
    return kept;
}

std::map<std::string, std::int32_t> SqlitePrefs::unsaved(const std::string& reason,
                                                         std::map<std::string, std::int32_t> kept) {
    close();
    std::cerr << "bombcube: the profile " + shown(file_.string()) + " cannot be saved (" + oneLine(reason) + "); " +
                     startsOn(kept.size()) + " and nothing of this run will be kept\n";
    lastError_ = "it cannot be written";
    failing_ = true;
    return kept;
}

SqlitePrefs::~SqlitePrefs() {
    if (!finished_) finish();
}

bool SqlitePrefs::finish() {
    if (finished_) return finishedSaved_;
    commit();
    finished_ = true;
    // From here on this thread writes: the writer hands back what it could not.
    std::map<std::string, std::int32_t> left = writer_.stop();
    if (db_) {
        sqlite3_busy_timeout(db_.get(), kPatientWaitMs);
        for (int attempt = 0; attempt < kQuitAttempts && (!left.empty() || dirty()); ++attempt) {
            if (!left.empty() && writeNow(left)) left.clear();
            if (left.empty()) commit();
        }
    }
    finishedSaved_ = left.empty() && !dirty();
    if (!finishedSaved_)
        std::cerr << "bombcube: could not save the profile " + shown(file_.string()) + " at quit (" + lastError_ +
                         "); the changes since the last save are lost\n";
    return finishedSaved_;
}

bool SqlitePrefs::settle() {
    if (finished_) return finishedSaved_;
    return writer_.settle(true) && !dirty();
}

void SqlitePrefs::watch(Watch w) {
    std::lock_guard lock(watchMutex_);
    watch_ = std::move(w);
}

void SqlitePrefs::tidy(bool asked) {
    sqlite3* db = db_.get();
    if (!db || (!asked && logPages_ < kCheckpointPages)) return;
    int inLog = 0, folded = 0;
    // Passive: a reader in another program is not waited for; what it holds is
    // folded in at a later attempt.
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &inLog, &folded) == SQLITE_OK &&
        inLog == folded)
        logPages_ = 0;
}

std::filesystem::path SqlitePrefs::defaultPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data && fs::path(data).is_absolute()) return fs::path(data) / "bombcube" / "profile.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "bombcube" / "profile.db";
    return "./bombcube-profile.db";
}

SqlitePrefs::Statement SqlitePrefs::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) fail(db_.get(), rc, sql);
    return statement;
}

void SqlitePrefs::close() noexcept {
    rollback_.reset();
    commit_.reset();
    upsert_.reset();
    begin_.reset();
    db_.reset();
}

std::map<std::string, std::int32_t> SqlitePrefs::open() {
    createPrivate(file_);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) fail(db_.get(), opened, "open");
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kPatientWaitMs);
    distrust(db);
    // Until the file has passed the checks, closing must not fold a leftover log into
    // it: a damaged file is kept exactly as it was found. Nothing below writes before
    // the checks are done, for the same reason.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A single bad page shows only here; reading the rows alone would not see it.
    {
        Statement check = prepare("PRAGMA quick_check");
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) fail(db, rc, "integrity check");
        const std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") throw Damaged{"integrity check: " + shown(verdict)};
    }

    bool fresh = false;
    {
        // SQLite's names are the same in any case of their ASCII letters.
        Statement schema = prepare(
            "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs' COLLATE NOCASE), 0) FROM sqlite_master");
        const int rc = sqlite3_step(schema.get());
        if (rc != SQLITE_ROW) fail(db, rc, "schema");
        fresh = sqlite3_column_int64(schema.get(), 0) == 0;
        if (!fresh && sqlite3_column_int64(schema.get(), 1) != 1) throw Damaged{"it holds no prefs table"};
    }

    std::map<std::string, std::int32_t> values;
    if (!fresh) {
        Statement columns =
            prepare("SELECT lower(name), upper(type), \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid");
        int count = 0;
        bool layout = true;
        int rc;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
            const std::string name = columnText(columns.get(), 0);
            const std::string type = columnText(columns.get(), 1);
            const bool notNull = sqlite3_column_int(columns.get(), 2) != 0;
            const int pk = sqlite3_column_int(columns.get(), 3);
            if (count == 0) layout = layout && name == "key" && type == "TEXT" && pk == 1;
            if (count == 1) layout = layout && name == "value" && type == "INTEGER" && notNull && pk == 0;
            ++count;
        }
        if (rc != SQLITE_DONE) fail(db, rc, "schema");

        Dropped dropped;
        if (!layout || count != 2) dropped.add("its prefs table is laid out otherwise");
        values = readRows(db, dropped);
        if (!dropped.empty()) throw Damaged{dropped.text(), std::move(values), true};
    }

    // WAL with synchronous=NORMAL: a commit costs tens of microseconds and survives a
    // crash of the program. A file system without WAL support keeps its old mode.
    {
        Statement mode = prepare("PRAGMA journal_mode=WAL");
        if (const int rc = sqlite3_step(mode.get()); rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(db, rc, "journal mode");
    }
    {
        Statement limit = prepare(("PRAGMA journal_size_limit=" + std::to_string(kLogBytesKept)).c_str());
        if (const int rc = sqlite3_step(limit.get()); rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(db, rc, "journal size limit");
    }
    // The writer folds the log in itself (tidy), on its own thread.
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqlitePrefs*>(self)->logPages_ = pages;
            return SQLITE_OK;
        },
        this);
    for (const char* sql : {"PRAGMA synchronous=NORMAL",
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                            "WITHOUT ROWID"}) {
        if (const int rc = run(prepare(sql).get()); rc != SQLITE_DONE) fail(db, rc, sql);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    begin_ = prepare("BEGIN IMMEDIATE");
    upsert_ = prepare("INSERT INTO prefs(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    commit_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
    sqlite3_busy_timeout(db, kFrameWaitMs);
    return values;
}

bool SqlitePrefs::write(const std::map<std::string, std::int32_t>& changed) {
    if (!db_) return false;  // nothing of this run is kept; the line at open said so
    if (finished_) return writeNow(changed);
    writer_.hand(changed);
    return true;
}

bool SqlitePrefs::writeNow(const std::map<std::string, std::int32_t>& changed) {
    sqlite3* db = db_.get();
    if (!db) return false;
    std::lock_guard watching(watchMutex_);
    std::map<std::string, std::int32_t> holds;
    if (watch_) {
        holds = onFile_;
        for (const auto& [key, value] : changed) holds[key] = value;
        watch_(holds, false);
    }
    sqlite3_stmt* upsert = upsert_.get();
    int rc = run(begin_.get());
    for (auto it = changed.begin(); rc == SQLITE_DONE && it != changed.end(); ++it) {
        const auto& [key, value] = *it;
        if (key.size() > static_cast<std::size_t>(INT_MAX)) {
            rc = SQLITE_TOOBIG;
            break;
        }
        // The key lives until the statement is reset; the binding goes right after.
        rc = sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 2, value);
        if (rc == SQLITE_OK) rc = run(upsert);
        sqlite3_clear_bindings(upsert);
    }
    if (rc == SQLITE_DONE) rc = run(commit_.get());
    if (rc == SQLITE_DONE) {
        failing_ = false;
        for (const auto& [key, value] : changed) onFile_[key] = value;
        if (watch_) watch_(holds, true);
        return true;
    }
    const std::string message = shown(rc == SQLITE_TOOBIG ? sqlite3_errstr(rc) : sqlite3_errmsg(db));
    if (!sqlite3_get_autocommit(db)) run(rollback_.get());
    if (!failing_)
        std::cerr << "bombcube: could not save the profile " + shown(file_.string()) + " (" + message +
                         "); the changes are kept and tried again\n";
    failing_ = true;
    lastError_ = message;
    return false;
}

}  // namespace host
