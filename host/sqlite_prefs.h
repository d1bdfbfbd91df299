#pragma once
// The preference store on disk: one SQLite file holding a table prefs(key, value).
// Opening checks the file and loads every value into the cache; a commit hands the
// changed keys to the store's writer thread, which writes them in one transaction
// (folding together commits that came while it was busy) and folds the log into
// the file every few pages, so the frame never waits on the disk. A file the game
// creates is private to the user (mode 0600); one it finds keeps its mode.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "host/prefs.h"
#include "host/store_writer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace host {

// A --store path that holds something other than a store: nothing was changed.
class RefusedStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqlitePrefs final : public Prefs {
public:
    // Where the path came from: a foreign file at the game's own profile path is
    // moved aside, one that the player named is refused.
    enum class Origin { Default, Given };

    // Opens the store at `file`, creating it (mode 0600) and its missing directories.
    // - A path that is not a regular file, or whose first bytes are neither empty nor
    //   SQLite's header: refused with RefusedStore when given; at the default path a
    //   foreign regular file is moved aside, anything else is left alone.
    // - A file that fails the integrity check is renamed to `<file>.damaged` (or
    //   `.damaged.1`, ..., never over an earlier copy) with its -wal/-shm/-journal
    //   files, and the store starts empty.
    // - A file that passes it but holds entries the game cannot use (a layout other
    //   than its own, a key that is not text, a value that is not a 32-bit integer) is
    //   moved aside the same way, and the store starts on every value it could read.
    // - A file or folder that cannot be written: the store starts on what it could
    //   read and keeps nothing of this run (saved() stays false once it changes).
    // Each of these says so in one line on stderr.
    explicit SqlitePrefs(std::filesystem::path file, Origin origin = Origin::Default);
    // The quit commit, unless finish() ran; then closes the file.
    ~SqlitePrefs() override;

    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    // The quit commit: waits for the writer, then waits a while for another holder
    // of the write lock and tries again; false, with one line on stderr, when
    // changes could not be kept.
    bool finish() override;
    // Waits for the writer to write every commit so far, then folds the log into
    // the file; true when nothing is left unwritten.
    bool settle() override;
    // Waits for the writer to write every commit so far, and no more; true when
    // nothing is left unwritten.
    bool writeThrough() { return finished_ ? finishedSaved_ : writer_.settle(false) && !dirty(); }

    // Told on the writer's thread around each transaction: first everything the
    // file will hold once it is committed (`committed` false), then the same
    // again once the commit returned (`committed` true). For crash tests.
    using Watch = std::function<void(const std::map<std::string, std::int32_t>& holds, bool committed)>;
    void watch(Watch w);
    // Transactions the writer has written (commits folded together count once).
    std::uint64_t written() const { return writer_.written(); }

    const std::filesystem::path& file() const { return file_; }
    // False when the file could not be opened for writing: nothing of this run is kept.
    bool saving() const { return static_cast<bool>(db_); }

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

    std::map<std::string, std::int32_t> start(Origin origin);
    // Opens and checks the file, returns its values; throws on a damaged file.
    std::map<std::string, std::int32_t> open();
    // Moves the file aside and opens a new one holding `kept`.
    std::map<std::string, std::int32_t> replace(const std::string& reason, std::map<std::string, std::int32_t> kept,
                                                bool salvaged);
    // Goes on without a file: `kept` is all there is.
    std::map<std::string, std::int32_t> unsaved(const std::string& reason, std::map<std::string, std::int32_t> kept);
    Statement prepare(const char* sql);
    void close() noexcept;
    // One transaction, on the writer's thread (or the caller's, after finish()).
    bool writeNow(const std::map<std::string, std::int32_t>& changed);
    // After each of the writer's attempts: folds the log into the file once it is a
    // few pages long, or when asked.
    void tidy(bool asked);

    std::filesystem::path file_;
    // Declared before the statements so that they are finalised before it closes.
    Db db_;
    Statement begin_;
    Statement upsert_;
    Statement commit_;
    Statement rollback_;
    // A failing medium is reported once, not once per frame.
    bool failing_ = false;
    std::string lastError_;
    bool finished_ = false;
    // The values opened on come from a file moved aside and go into the new one.
    bool writeBack_ = false;
    bool finishedSaved_ = true;
    // What the file holds, as the writer has written it (the writer's own).
    std::map<std::string, std::int32_t> onFile_;
    std::mutex watchMutex_;  // the watch is set on the frame's thread, called on the writer's
    Watch watch_;
    // Pages in the log since it was last folded in (the writer's own).
    int logPages_ = 0;
    // Last: its thread ends before anything it uses goes.
    StoreWriter writer_;
};

}  // namespace host
