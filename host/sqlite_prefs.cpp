#include "host/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace host {
namespace {

namespace fs = std::filesystem;

// How long to wait for another holder of the file's write lock: a while at open and
// at quit, where nothing else is waiting; not at all at a frame's commit, which keeps
// its values dirty and tries again at the next frame instead of stalling it.
constexpr int kPatientWaitMs = 1000;
constexpr int kFrameWaitMs = 0;

// The files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Thrown while opening: the file is there but is not a store this game can use.
struct Damaged {
    std::string reason;
};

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

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& what, const fs::path& file) {
    const std::string message = oneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw Damaged{message};
    throw std::runtime_error("cannot open the profile " + file.string() + ": " + what + ": " + message);
}

// Missing directories are made private to the user, like the file they will hold.
void makeDirectories(const fs::path& dir) {
    std::error_code ignored;
    if (dir.empty() || fs::is_directory(dir, ignored)) return;
    if (dir.parent_path() != dir) makeDirectories(dir.parent_path());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create the profile directory " + dir.string() + ": " +
                                 errorText(errno));
}

// Creates the file with mode 0600 before SQLite sees it, so it is never readable by
// others, not even for a moment; an older file with a laxer mode is brought to 0600.
void createPrivate(const fs::path& file) {
    constexpr int flags = O_RDWR | O_CREAT | O_CLOEXEC;
    int fd = ::open(file.c_str(), flags, 0600);
    int error = errno;
    if (fd < 0 && error == EACCES && ::chmod(file.c_str(), 0600) == 0) {
        fd = ::open(file.c_str(), flags, 0600);
        error = errno;
    }
    if (fd < 0) throw std::runtime_error("cannot open the profile " + file.string() + ": " + errorText(error));
    // A file of another owner refuses; it stays as it is and still works.
    (void)::fchmod(fd, 0600);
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
        if (error != 0)
            throw std::runtime_error("the profile " + file.string() + " is damaged and cannot be moved to " +
                                     target.string() + ": " + errorText(error));
        // A log left beside a new file would be replayed into it: it must go too.
        for (const char* companion : kCompanions) {
            const fs::path from = withSuffix(file, companion);
            if (!taken(from)) continue;
            const fs::path to = withSuffix(target, companion);
            if (const int e = renameNoReplace(from, to); e != 0)
                throw std::runtime_error("the profile " + file.string() + " is damaged and " + from.string() +
                                         " cannot be moved to " + to.string() + ": " + errorText(e));
        }
        return target;
    }
    throw std::runtime_error("the profile " + file.string() + " is damaged and every name for a copy is taken");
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

SqlitePrefs::SqlitePrefs(std::filesystem::path file) : file_(std::move(file)) {
    makeDirectories(file_.parent_path());
    std::map<std::string, std::int32_t> values;
    try {
        values = open();
    } catch (const Damaged& damage) {
        close();
        const fs::path moved = moveAside(file_);
        std::cerr << "bombcube: the profile file " + file_.string() + " was damaged (" + damage.reason +
                         "); it was moved to " + moved.string() + " and the game starts with an empty profile\n";
        try {
            values = open();
        } catch (const Damaged& again) {
            throw std::runtime_error("cannot create a new profile " + file_.string() + ": " + again.reason);
        }
    }
    preload(std::move(values));
}

SqlitePrefs::~SqlitePrefs() {
    if (!db_) return;
    sqlite3_busy_timeout(db_.get(), kPatientWaitMs);
    try {
        commit();
    } catch (const std::exception& e) {
        std::cerr << std::string("bombcube: could not save the profile at quit: ") + e.what() + "\n";
    }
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
    if (rc != SQLITE_OK) fail(db_.get(), rc, sql, file_);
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
    if (opened != SQLITE_OK) fail(db_.get(), opened, "open", file_);
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kPatientWaitMs);
    // Until the file has passed the checks, closing must not fold a leftover log into
    // it: a damaged file is kept exactly as it was found. Nothing below writes before
    // the checks are done, for the same reason.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A single bad page shows only here; reading the rows alone would not see it.
    {
        Statement check = prepare("PRAGMA quick_check");
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) fail(db, rc, "integrity check", file_);
        const std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") throw Damaged{"integrity check: " + oneLine(verdict)};
    }

    bool fresh = false;
    {
        Statement schema = prepare(
            "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs'), 0) FROM sqlite_master");
        const int rc = sqlite3_step(schema.get());
        if (rc != SQLITE_ROW) fail(db, rc, "schema", file_);
        fresh = sqlite3_column_int64(schema.get(), 0) == 0;
        if (!fresh && sqlite3_column_int64(schema.get(), 1) != 1) throw Damaged{"it holds no prefs table"};
    }

    std::map<std::string, std::int32_t> values;
    if (!fresh) {
        Statement columns =
            prepare("SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid");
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
        if (rc != SQLITE_DONE) fail(db, rc, "schema", file_);
        if (!layout || count != 2) throw Damaged{"its prefs table has other columns"};

        Statement rows = prepare("SELECT key, value FROM prefs");
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) throw Damaged{"a key is not text"};
            const std::string key = columnText(rows.get(), 0);
            if (sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER)
                throw Damaged{"the value of \"" + oneLine(key) + "\" is not an integer"};
            const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
                throw Damaged{"the value of \"" + oneLine(key) + "\" is outside 32 bits"};
            values.emplace(key, static_cast<std::int32_t>(value));
        }
        if (rc != SQLITE_DONE) fail(db, rc, "read", file_);
    }

    // WAL with synchronous=NORMAL: a commit costs tens of microseconds and survives a
    // crash of the program. A file system without WAL support keeps its old mode.
    {
        Statement mode = prepare("PRAGMA journal_mode=WAL");
        if (const int rc = sqlite3_step(mode.get()); rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(db, rc, "journal mode", file_);
    }
    for (const char* sql : {"PRAGMA synchronous=NORMAL",
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                            "WITHOUT ROWID"}) {
        if (const int rc = run(prepare(sql).get()); rc != SQLITE_DONE) fail(db, rc, sql, file_);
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
    sqlite3* db = db_.get();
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
        return true;
    }
    const std::string message = oneLine(rc == SQLITE_TOOBIG ? sqlite3_errstr(rc) : sqlite3_errmsg(db));
    if (!sqlite3_get_autocommit(db)) run(rollback_.get());
    if (!failing_)
        std::cerr << "bombcube: could not save the profile " + file_.string() + " (" + message +
                         "); the changes are kept and saved at the next commit\n";
    failing_ = true;
    return false;
}

}  // namespace host
