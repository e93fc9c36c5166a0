// What one committed set costs, with the seal (its row hash and the seal row written in the same
// transaction) and, side by side, the plain upsert a set was before the seal, on the same kind of
// file (WAL, synchronous=FULL). On tmpfs (/dev/shm) fsync is free, so the pair shows the CPU and
// SQLite cost of the seal; on /tmp (a disk) the fsyncs dominate both.
#include "settings/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

using engine::SettingsStore;

// A fresh directory under `root`, removed again when the benchmark ends.
class BenchDir {
public:
    explicit BenchDir(const char* root) {
        std::string pattern = std::string(root) + "/zqv-bench-XXXXXX";
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const char* rootOf(const benchmark::State& state) {
    return state.range(0) == 0 ? "/dev/shm" : "/tmp";
}

// The game's 24 keys, so the seal covers a store of the real size.
void fillLikeTheGame(SettingsStore& store) {
    for (int i = 0; i < 24; ++i) store.setInt("key" + std::to_string(i), i);
}

void BM_SettingsSet(benchmark::State& state) {
    BenchDir dir(rootOf(state));
    SettingsStore store;
    if (dir.path().empty() || store.open(dir.path()).status != SettingsStore::OpenStatus::Ok) {
        state.SkipWithError("cannot open a store");
        return;
    }
    fillLikeTheGame(store);
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.setInt("money", ++value));
    }
}
BENCHMARK(BM_SettingsSet)->Arg(0)->Arg(1)->ArgName("disk");

void BM_SettingsSetUnsealed(benchmark::State& state) {
    BenchDir dir(rootOf(state));
    sqlite3* db = nullptr;
    const std::string file = dir.path() + "/plain.sqlite";
    if (dir.path().empty() || sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; CREATE TABLE settings(key TEXT PRIMARY KEY NOT "
                     "NULL, value INTEGER NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open a plain file");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    for (int i = 0; i < 24; ++i) {
        const std::string key = "key" + std::to_string(i);
        sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(upsert, 2, i);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    int value = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, "money", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 2, ++value);
        benchmark::DoNotOptimize(sqlite3_step(upsert));
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_SettingsSetUnsealed)->Arg(0)->Arg(1)->ArgName("disk");

// The checksum's own arithmetic: one row's hash.
void BM_SettingsRowHash(benchmark::State& state) {
    std::string payload(8, '\0');
    for (auto _ : state) {
        payload[0] = char(payload[0] + 1);
        benchmark::DoNotOptimize(SettingsStore::rowHash("selectPassIndex", 1, payload));
    }
}
BENCHMARK(BM_SettingsRowHash);

} // namespace
