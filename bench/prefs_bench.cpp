// The cost of the end-of-frame commit of the preference store on disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

// A private directory that goes away with the benchmark.
class TempDir {
public:
    TempDir() {
        std::string name = (fs::temp_directory_path() / "bombcube-prefs-bench-XXXXXX").string();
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

}  // namespace
