// The bot plays in a child process on a file store and is killed with SIGKILL
// at random moments. After each kill the file must open, pass SQLite's
// integrity check, hold every key in range, and hold exactly what the child
// last reported as committed, or the transaction it reported as pending.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "bot/Invariants.h"
#include "host/random.h"

namespace {

using Values = std::map<std::string, std::int64_t>;

// What the child has said so far.
struct Reports {
    Values committed;
    std::optional<Values> pending;
    std::optional<Values> opened;
    std::uint64_t commits = 0;
    std::string partial;

    void feed(const char* data, std::size_t n) {
        partial.append(data, n);
        for (std::size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
            line(partial.substr(0, nl));
            partial.erase(0, nl + 1);
        }
    }
    void line(const std::string& l) {
        std::istringstream in(l);
        std::string word;
        in >> word;
        if (word == "committed") {
            if (pending) committed = *pending;
            pending.reset();
            ++commits;
            return;
        }
        Values v;
        std::string frameOrPair;
        if (word == "pending") in >> frameOrPair;
        for (std::string kv; in >> kv;) {
            const auto eq = kv.find('=');
            v[kv.substr(0, eq)] = std::stoll(kv.substr(eq + 1));
        }
        if (word == "open") {
            // Every run of the child opens the store again; the first saw the file as left.
            if (!opened) opened = v;
            committed = v;
        } else if (word == "pending") {
            pending = v;
        }
    }
};

// The store as a fresh reader sees it: integrity, then every row.
struct Seen {
    std::string integrity;
    Values values;
    std::string error;
};

Seen readStore(const std::filesystem::path& file) {
    Seen s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return s;
    }
    auto each = [&](const char* sql, auto row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            s.error = sqlite3_errmsg(db);
            return;
        }
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
        s.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    });
    // Killed between creating the file and creating its table: an empty store.
    bool table = false;
    each("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", [&](sqlite3_stmt*) { table = true; });
    if (table)
        each("SELECT key, value FROM prefs", [&](sqlite3_stmt* st) {
        s.values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
    });
    sqlite3_close(db);
    return s;
}

std::string text(const Values& v) {
    std::string s;
    for (const auto& [k, x] : v) s += k + "=" + std::to_string(x) + " ";
    return s.empty() ? "(empty)" : s;
}

class TempDir {
public:
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "bombcube-crash-XXXXXX").string();
        if (mkdtemp(t.data())) path_ = t;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

int killsWanted() {
    // CI kills 30 times; the documented soak sets BOMBCUBE_CRASH_KILLS=1000.
    const char* e = std::getenv("BOMBCUBE_CRASH_KILLS");
    const int n = e ? std::atoi(e) : 30;
    return n > 0 ? n : 30;
}

TEST(BotCrash, SigkillAtAnyMomentLeavesTheLastReportedCommit) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::filesystem::path xdg = dir.path() / "xdg";
    std::filesystem::create_directories(xdg);
    const std::filesystem::path store = dir.path() / "profile.db";
    host::Random rng(20261224);
    Values stored;  // what the last check found (nothing yet)
    std::uint64_t commits = 0;
    int duringCommit = 0;  // kills that found the pending transaction stored

    const int kills = killsWanted();
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string seed = std::to_string(k + 1);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setpgid(0, 0);
            // Should the test itself die, the bot goes with it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("XDG_DATA_HOME", xdg.c_str(), 1);
            dup2(fds[1], 3);
            if (fds[0] != 3) close(fds[0]);
            if (fds[1] != 3) close(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execl(BOMBCUBE_EXE, "bombcube", "--bot", "--runs", "1000000", "--seed", seed.c_str(), "--store",
                  store.c_str(), "--report-fd", "3", static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid, pid);  // the child does it too; whichever runs first
        close(fds[1]);

        Reports reports;
        reports.committed = stored;  // killed before it said anything, the file is as it was
        char buf[4096];
        // Most kills come at a random moment of the first 1.2 s. Every third
        // waits for the child's first commit and comes just after it, so some
        // kills always follow a commit, however slowly a loaded machine starts
        // the child (bounded: a child that never commits fails below).
        bool afterCommit = k % 3 == 2;
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(afterCommit ? 60000 : rng.range(10, 1200));
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) break;
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            reports.feed(buf, static_cast<std::size_t>(n));
            if (afterCommit && reports.commits > 0) {
                deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(rng.range(0, 30));
                afterCommit = false;
            }
        }
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // What it wrote before it died still counts: those commits had returned.
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) reports.feed(buf, static_cast<std::size_t>(n));
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << k << ": the child ended by itself, status " << status;
        commits += reports.commits;

        if (reports.opened) {
            EXPECT_EQ(*reports.opened, stored) << "kill " << k << ": the child did not load what was stored";
        }
        if (!std::filesystem::exists(store)) {
            // Killed before it opened the store: nothing may have been written.
            EXPECT_TRUE(stored.empty());
            continue;
        }
        const Seen seen = readStore(store);
        ASSERT_TRUE(seen.error.empty()) << "kill " << k << ": " << seen.error;
        ASSERT_EQ(seen.integrity, "ok") << "kill " << k;
        for (const auto& [key, value] : seen.values)
            EXPECT_FALSE(bot::keyProblem(key, value)) << "kill " << k << ": " << key << " = " << value;
        const bool last = seen.values == reports.committed;
        const bool next = reports.pending && seen.values == *reports.pending;
        ASSERT_TRUE(last || next) << "kill " << k << ": the store holds " << text(seen.values)
                                  << "\nlast committed: " << text(reports.committed)
                                  << "\npending: " << (reports.pending ? text(*reports.pending) : "none");
        duringCommit += next && !last;
        stored = seen.values;
        // A profile that has reached the boss plays on with few commits; start over.
        if (stored.count("Level") && stored["Level"] == 5) {
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store.string() + suffix);
            stored.clear();
        }
    }
    EXPECT_GT(commits, 0u) << "no kill came after a commit: the test proved nothing";
    std::cout << kills << " kills, " << commits << " commits reported, " << duringCommit
              << " kills between a commit and its report\n";
}

}  // namespace
