#pragma once
// The preference store on disk: one SQLite file holding a table prefs(key, value).
// Opening checks the file and loads every value into the cache; a commit writes the
// changed keys in one transaction. The file is private to the user (mode 0600).
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class SqlitePrefs final : public Prefs {
public:
    // Opens the store at `file`, creating it and its missing directories. A damaged
    // file (not a database, a failed integrity check, a foreign table layout, a value
    // that is not a 32-bit integer) is renamed to `<file>.damaged` (or `.damaged.1`, ...,
    // never over an earlier copy) together with its -wal/-shm/-journal files, one line
    // on stderr says so, and the store starts empty. Throws std::runtime_error when the
    // file can neither be opened nor moved aside, since going on would lose what it holds.
    explicit SqlitePrefs(std::filesystem::path file);
    // Commits what is still dirty (the quit commit), then closes the file.
    ~SqlitePrefs() override;

    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // $XDG_DATA_HOME/bombcube/profile.db, else $HOME/.local/share/bombcube/profile.db,
    // else ./bombcube-profile.db. A relative XDG_DATA_HOME is ignored, as XDG asks.
    static std::filesystem::path defaultPath();

protected:
    bool write(const std::map<std::string, std::int32_t>& changed) override;

private:
    struct CloseDb {
        void operator()(sqlite3* db) const noexcept;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Db = std::unique_ptr<sqlite3, CloseDb>;
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    // Opens and checks the file, returns its values; throws on a damaged file.
    std::map<std::string, std::int32_t> open();
    Statement prepare(const char* sql);
    void close() noexcept;

    std::filesystem::path file_;
    // Declared before the statements so that they are finalised before it closes.
    Db db_;
    Statement begin_;
    Statement upsert_;
    Statement commit_;
    Statement rollback_;
    // A failing medium is reported once, not once per frame.
    bool failing_ = false;
};

}  // namespace host
