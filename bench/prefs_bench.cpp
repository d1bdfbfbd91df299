// The cost of the end-of-frame commit of the preference store on disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/statfs.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

// A private directory that goes away with the benchmark.
// BOMBCUBE_BENCH_DIR picks the folder (it must be on a real disk for the figure to mean anything).
class TempDir {
public:
    TempDir() {
        const char* where = std::getenv("BOMBCUBE_BENCH_DIR");
        const fs::path base = where && *where ? fs::path(where) : fs::temp_directory_path();
        std::string name = (base / "bombcube-prefs-bench-XXXXXX").string();
        if (::mkdtemp(name.data())) path_ = name;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A profile of a realistic size: a few dozen keys.
void fill(host::SqlitePrefs& store) {
    for (int i = 0; i < 40; ++i) store.set("key" + std::to_string(i), i);
    store.commit();
}

void BM_CommitOneChangedKey(benchmark::State& state) {
    TempDir dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary directory");
    host::SqlitePrefs store(dir.path() / "profile.db");
    fill(store);
    const auto before = store.transactions();
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.set("coins", ++coins);
        store.commit();
    }
    if (store.transactions() - before != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("a commit did not write");
}
BENCHMARK(BM_CommitOneChangedKey);

// A frame that changes nothing: the commit must not reach the disk at all.
void BM_CommitUnchanged(benchmark::State& state) {
    TempDir dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary directory");
    host::SqlitePrefs store(dir.path() / "profile.db");
    fill(store);
    store.set("coins", 100);
    store.commit();
    const auto before = store.transactions();
    for (auto _ : state) {
        store.set("coins", 100);
        store.commit();
    }
    if (store.transactions() != before) state.SkipWithError("an unchanged value was written");
}
BENCHMARK(BM_CommitUnchanged);

// The file system's name, and whether it keeps its files in memory only.
std::string fileSystem(const fs::path& dir, bool& inMemory) {
    struct statfs f {};
    inMemory = false;
    if (::statfs(dir.c_str(), &f) != 0) return "unknown";
    switch (static_cast<unsigned long>(f.f_type)) {
    case 0x01021994: inMemory = true; return "tmpfs";
    case 0x858458f6: inMemory = true; return "ramfs";
    case 0xEF53: return "ext4";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0xF2F52010: return "f2fs";
    default: return "other";
    }
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The store as it was before its writer had a thread: the same file settings,
// the commit on the caller's thread and a checkpoint every 4 pages, as SQLite
// runs it inside the commit.
class CommitOnThisThread {
public:
    explicit CommitOnThisThread(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        exec("PRAGMA journal_mode=WAL; PRAGMA journal_size_limit=65536; PRAGMA synchronous=NORMAL;"
             "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
        sqlite3_wal_autocheckpoint(db_, 4);
        sqlite3_prepare_v2(db_, "INSERT INTO prefs VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~CommitOnThisThread() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    CommitOnThisThread(const CommitOnThisThread&) = delete;
    CommitOnThisThread& operator=(const CommitOnThisThread&) = delete;
    bool commit(const char* key, int value) {
        exec("BEGIN IMMEDIATE");
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return exec("COMMIT") && ok;
    }

private:
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// A frame's commit of one changed key, as the frame sees it: the time until
// commit() returns on the frame's thread, its median, 99th percentile and
// worst, over 1,000 frames a few milliseconds apart; beside it, in the same
// loop, the same commit written on this thread as before. The figure counts
// only on a real disk: on tmpfs nothing syncs and the benchmark refuses.
void BM_CommitOnTheFramesThread(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 1000;
    TempDir dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary directory");
    bool inMemory = false;
    const std::string kind = fileSystem(dir.path(), inMemory);
    if (inMemory) return state.SkipWithError(("the folder is on " + kind + ", not a real disk").c_str());
    std::vector<double> frame, before;
    std::uint64_t written = 0, handed = 0;
    for (auto _ : state) {
        host::SqlitePrefs store(dir.path() / "profile.db");
        fill(store);
        store.settle();
        CommitOnThisThread old(dir.path() / "old.db");
        const auto first = store.written();
        const auto handedFirst = store.transactions();
        for (int i = 0; i < kFrames; ++i) {
            auto t0 = Clock::now();
            store.set("Money", i + 1);
            store.commit();
            frame.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            t0 = Clock::now();
            if (!old.commit("Money", i + 1)) state.SkipWithError("the old commit failed");
            before.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        if (!store.writeThrough()) state.SkipWithError("the writer could not write");
        written += store.written() - first;
        handed += store.transactions() - handedFirst;
        if (store.get("Money") != kFrames) state.SkipWithError("the last value is not there");
    }
    state.SetLabel(kind);
    state.counters["frame_thread_median_us"] = percentile(frame, 0.5);
    state.counters["frame_thread_p99_us"] = percentile(frame, 0.99);
    state.counters["frame_thread_max_us"] = percentile(frame, 1.0);
    state.counters["before_median_us"] = percentile(before, 0.5);
    state.counters["before_p99_us"] = percentile(before, 0.99);
    state.counters["before_max_us"] = percentile(before, 1.0);
    state.counters["transactions_per_commit"] = handed ? static_cast<double>(written) / static_cast<double>(handed) : 0;
}
BENCHMARK(BM_CommitOnTheFramesThread)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
