// SettingsStore: the SQLite file behind the player's settings, its start-up check, recovery and lock.
//
// Open order: create the directory, lock it, check settings.sqlite. A damaged file is moved aside
// (with its -wal/-shm) and replaced by a checked copy of the backup, or by a fresh file. New files
// are built under a temporary name and renamed into place, so settings.sqlite always has its tables
// once it exists. A directory or file that cannot be written is read into memory; anything that
// makes the directory unusable ends in the in-memory fallback on defaults.
//
// The seal (table "seal", one row): the store's random id, a generation raised by every set and the
// checksum, the sum of rowHash over every row of "settings". A set updates its row and the seal in
// one transaction. Values are kept in memory too, so reads never touch the file.
#include "settings/SettingsStore.h"

#include "base/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kFileName = "settings.sqlite";
constexpr const char* kMemoryPath = ":memory:";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kCreateSeal = "CREATE TABLE IF NOT EXISTS seal(id INTEGER PRIMARY KEY CHECK (id = 1), store TEXT NOT NULL, "
                                    "generation INTEGER NOT NULL, checksum INTEGER NOT NULL)";
constexpr const char* kWriteSeal = "INSERT OR REPLACE INTO seal(id, store, generation, checksum) VALUES(1, ?1, ?2, ?3)";
constexpr const char* kUpdateSeal = "UPDATE seal SET generation = ?1, checksum = ?2 WHERE id = 1";
constexpr const char* kReadSeal = "SELECT store, generation, checksum FROM seal WHERE id = 1";
constexpr const char* kUpsertValue =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kListValues = "SELECT key, value FROM settings ORDER BY key";

std::string errnoText(int error) {
    return std::strerror(error);
}

// "<sqlite message> (code N)", from the connection when there is one; a full disk says so first,
// whichever file SQLite was growing (the database, its -wal or its -shm) when space ran out.
std::string describe(sqlite3* db, int rc) {
    const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    std::string described = std::string(text) + " (code " + std::to_string(rc) + ")";
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    const bool noSpace =
        (rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT));
    return noSpace ? "the disk is full (" + described + ")" : described;
}

// strerror, with a full disk worded the way the player will look for it.
std::string fileError(int error) {
    return error == ENOSPC || error == EDQUOT ? "the disk is full (" + errnoText(error) + ")" : errnoText(error);
}

// A "file:" URI for `file` with `query`, every byte outside the unreserved set escaped.
std::string uriFor(const std::string& file, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr("/-._~", c) != nullptr) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + "?" + query;
}

// 32 random hex digits: the id that tells this store's -wal from any other's.
std::string newStoreId() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits = random();
        for (int j = 0; j < 8; ++j, bits >>= 4) {
            id += kHex[bits & 15];
        }
    }
    return id;
}

std::string integerPayload(long long value) {
    std::string bytes(8, '\0');
    auto bits = static_cast<std::uint64_t>(value);
    for (char& byte : bytes) {
        byte = static_cast<char>(bits & 0xff);
        bits >>= 8;
    }
    return bytes;
}

// Creates both tables and a fresh seal with no values in them.
int createSchema(sqlite3* db) {
    int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, kCreateSeal, nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, kWriteSeal, -1, &statement, nullptr);
    }
    if (rc == SQLITE_OK) {
        const std::string id = newStoreId();
        sqlite3_bind_text(statement, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 2, 0);
        sqlite3_bind_int64(statement, 3, 0);
        rc = sqlite3_step(statement);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Damage is what the file says about itself; everything else is about where it lives.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || rc == SQLITE_IOERR_SHORT_READ;
}

// SQLite may be built to read "file:" names as URIs; a name starting with "/" or "./" never is one.
std::string literalName(const std::string& file) {
    return file.starts_with('/') ? file : "./" + file;
}

bool pathExists(const std::string& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 || errno != ENOENT;
}

bool syncPath(const std::string& file, bool isDirectory) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (isDirectory ? O_DIRECTORY : 0));
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Removes a database name together with the files SQLite keeps beside it.
void removeWithCompanions(const std::string& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored; // a leftover that cannot be removed makes the next step fail and report
        fs::remove(file + suffix, ignored);
    }
}

// Runs a statement and collects the first column of up to maxRows rows.
int queryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::size_t maxRows = 4) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (rows.size() < maxRows) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    // finalize repeats the step error, which rc already holds
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the seal row; false when there is no seal table or no row.
bool readSeal(sqlite3* db, std::string& store, long long& generation, std::uint64_t& checksum, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, kReadSeal, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        // No such table: a file from before seals, or one that lost it.
        rc = (rc & 0xff) == SQLITE_ERROR ? SQLITE_OK : rc;
        return false;
    }
    bool found = false;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        store = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        generation = sqlite3_column_int64(statement, 1);
        checksum = static_cast<std::uint64_t>(sqlite3_column_int64(statement, 2));
        found = true;
        rc = SQLITE_OK;
    } else {
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(statement);
    return found;
}

bool bindKey(sqlite3_stmt* statement, std::string_view key, int& rc) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        rc = SQLITE_TOOBIG;
        return false;
    }
    // SQLITE_STATIC is safe: every use binds, steps and clears before returning.
    rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return rc == SQLITE_OK;
}

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    close();
}

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::defaultDataDirectory() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return (fs::path(xdg) / "zqv").string();
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        home = env;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        return "zqv-data";
    }
    return (fs::path(home) / ".local" / "share" / "zqv").string();
}

std::string SettingsStore::path() const {
    return db_ == nullptr ? std::string() : path_;
}

std::uint64_t SettingsStore::rowHash(std::string_view key, int type, std::string_view payload) {
    // FNV-1a over the key, its length, the type and the value bytes, then a full mix, so that the
    // sum over rows changes with any single changed bit of any row.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto feed = [&h](std::string_view bytes) {
        for (const char c : bytes) {
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    };
    feed(key);
    feed(integerPayload(static_cast<long long>(key.size())));
    feed(std::string_view(reinterpret_cast<const char*>(&type), 1));
    feed(payload);
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

SettingsStore::OpenResult SettingsStore::open(const std::string& dir) {
    close();
    dir_ = dir.empty() ? std::string(".") : dir;
    path_ = (fs::path(dir_) / kFileName).string();

    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        return openInMemory("cannot create the data directory " + dir_ + " (" + ec.message() + ")");
    }

    std::string reason;
    bool heldElsewhere = false;
    if (!acquireLock(reason, heldElsewhere)) {
        if (!heldElsewhere) {
            return openInMemory(reason);
        }
        const std::string message = "settings: " + reason;
        logError(message);
        close();
        return {OpenStatus::Locked, message};
    }

    const bool fileExists = pathExists(path_);
    if (::access(dir_.c_str(), W_OK | X_OK) != 0) {
        const std::string why = "the data directory " + dir_ + " is not writable (" + errnoText(errno) + ")";
        return fileExists ? openReadOnly(why) : openInMemory(why);
    }
    if (fileExists && ::access(path_.c_str(), R_OK) == 0 && ::access(path_.c_str(), W_OK) != 0) {
        return openReadOnly(path_ + " is not writable (" + errnoText(errno) + ")");
    }

    // Left behind if a previous run was killed while building or peeking at a file.
    removeWithCompanions(path_ + ".new");
    removeWithCompanions(path_ + ".peek");

    if (!fileExists && (pathExists(path_ + "-wal") || pathExists(path_ + "-shm"))) {
        // A -wal without its file must never be replayed onto a restored or new file.
        std::string movedTo;
        std::string moveError;
        if (!moveAside(path_, movedTo, moveError)) {
            return openInMemory(path_ + " is missing and its leftover -wal/-shm could not be moved aside (" + moveError + ")");
        }
        return recover(path_ + " is missing but its -wal/-shm were left behind; moved them to " + movedTo + "-wal/-shm", nullptr);
    }
    if (!fileExists) {
        if (pathExists(path_ + ".bak")) {
            // Only an interrupted recovery leaves the backup without the file.
            return recover(path_ + " is missing", nullptr);
        }
        // First run: nothing to recover.
        const Attempt fresh = createFresh();
        if (fresh.verdict != Verdict::Good) {
            return openInMemory("cannot create " + path_ + " (" + fresh.reason + ")");
        }
        persistent_ = true;
        writeBackup();
        return {OpenStatus::Ok, {}};
    }

    // A -wal is replayed by SQLite as soon as the file is read; what the file held before that is
    // the yardstick for whether the -wal is this store's own.
    Seal before;
    const bool peeked = peekSeal(before);
    Attempt attempt = openFile(path_, peeked ? &before : nullptr);
    std::string notice;
    if (attempt.verdict == Verdict::ForeignLog) {
        std::string movedTo;
        std::string moveError;
        if (!moveLogAside(movedTo, moveError)) {
            return openInMemory(path_ + "-wal " + attempt.reason + " and could not be moved aside (" + moveError + ")");
        }
        notice = path_ + "-wal " + attempt.reason + "; moved it to " + movedTo + " unreplayed";
        attempt = openFile(path_, nullptr);
    }
    return settle(attempt, notice);
}

SettingsStore::OpenResult SettingsStore::settle(Attempt attempt, std::string notice) {
    const std::string lead = notice.empty() ? std::string() : notice + "; ";
    switch (attempt.verdict) {
    case Verdict::Good: {
        persistent_ = true;
        writeBackup();
        reportUnusable();
        if (notice.empty()) {
            return {OpenStatus::Ok, {}};
        }
        const std::string message = "settings: " + notice + "; going on with " + path_ + " as it was last saved";
        logError(message);
        return {OpenStatus::IgnoredForeignLog, message};
    }
    case Verdict::ReadOnly:
        return openReadOnly(lead + path_ + " cannot be written (" + attempt.reason + ")");
    case Verdict::Unusable:
    case Verdict::ForeignLog: // a second foreign verdict cannot happen without a -wal; treated as unusable
        return openInMemory(lead + "cannot use " + path_ + " (" + attempt.reason + ")");
    case Verdict::Damaged:
    case Verdict::Mismatch:
        break;
    }
    const bool mismatch = attempt.verdict == Verdict::Mismatch;
    const Entries kept = mismatch ? entries_ : Entries{};
    std::string movedTo;
    std::string moveError;
    if (!moveAside(path_, movedTo, moveError)) {
        return openInMemory(lead + path_ + " is damaged (" + attempt.reason + ") and could not be moved aside (" + moveError +
                            ")");
    }
    return recover(lead + path_ + " is damaged (" + attempt.reason + "); moved it to " + movedTo, mismatch ? &kept : nullptr);
}

SettingsStore::OpenResult SettingsStore::recover(const std::string& head, const Entries* kept) {
    std::string note;
    if (restoreBackup(note)) {
        const std::string message = "settings: " + head + "; restored the backup " + path_ + ".bak";
        logError(message);
        persistent_ = true;
        writeBackup();
        reportUnusable();
        return {OpenStatus::RestoredFromBackup, message};
    }
    const Attempt fresh = createFresh();
    if (fresh.verdict != Verdict::Good) {
        return openInMemory(head + "; " + note + "; a new file could not be created (" + fresh.reason + ")");
    }
    persistent_ = true;
    // A file that only failed its checksum is readable: its values beat the defaults.
    const bool keep = kept != nullptr && writeEntries(*kept);
    const std::string message =
        "settings: " + head + "; " + note + (keep ? "; going on with the values it holds" : "; starting from defaults");
    logError(message);
    // A backup still in place was not proven bad (only unreadable now); keep it.
    if (!pathExists(path_ + ".bak")) {
        writeBackup();
    }
    reportUnusable();
    return {keep ? OpenStatus::KeptUnverified : OpenStatus::StartedFromDefaults, message};
}

void SettingsStore::close() {
    closeDatabase();
    releaseLock();
    entries_.clear();
}

const SettingsStore::Entry* SettingsStore::find(std::string_view key) const {
    if (db_ == nullptr) {
        return nullptr;
    }
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Entry* entry = find(key);
    return entry != nullptr && entry->usable ? entry->value != 0 : fallback;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Entry* entry = find(key);
    return entry != nullptr && entry->usable ? static_cast<int>(entry->value) : fallback;
}

bool SettingsStore::has(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<std::pair<std::string, long long>> SettingsStore::all() const {
    std::vector<std::pair<std::string, long long>> list;
    if (db_ == nullptr) {
        return list;
    }
    for (const auto& [key, entry] : entries_) {
        if (entry.usable) {
            list.emplace_back(key, entry.value);
        }
    }
    return list;
}

void SettingsStore::reportUnusable() const {
    for (const auto& [key, entry] : entries_) {
        if (!entry.usable) {
            logWarning("settings: '" + key + "' in " + path_ + " holds " + entry.problem +
                       "; it reads as the default until the game stores a new value");
        }
    }
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return storeValue(key, value ? 1 : 0);
}

bool SettingsStore::setInt(std::string_view key, int value) {
    return storeValue(key, value);
}

void SettingsStore::flush() {
    if (!persistent_) {
        return;
    }
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy only means another checkpoint is running; the data is committed either way.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        logWarning("settings: checkpoint of " + path_ + " failed: " + describe(db_, rc));
    }
}

bool SettingsStore::runStatement(sqlite3_stmt* statement, int& rc) {
    rc = sqlite3_step(statement);
    const bool done = rc == SQLITE_DONE;
    // reset repeats a step error, already in rc
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

bool SettingsStore::storeValue(std::string_view key, long long value) {
    const std::string what = "'" + std::string(key) + "' = " + std::to_string(value);
    if (db_ == nullptr) {
        logError("settings: could not store " + what + ": the store is not open");
        return false;
    }
    const std::uint64_t hash = rowHash(key, SQLITE_INTEGER, integerPayload(value));
    const Entry* old = find(key);
    const std::uint64_t checksum = checksum_ - (old != nullptr ? old->hash : 0) + hash;
    const long long generation = generation_ + 1;

    int rc = SQLITE_OK;
    bool ok = runStatement(beginStatement_, rc) && bindKey(upsertStatement_, key, rc);
    if (ok) {
        ok = (rc = sqlite3_bind_int64(upsertStatement_, 2, value)) == SQLITE_OK && runStatement(upsertStatement_, rc);
    } else {
        sqlite3_clear_bindings(upsertStatement_);
    }
    if (ok) {
        sqlite3_bind_int64(sealStatement_, 1, generation);
        sqlite3_bind_int64(sealStatement_, 2, static_cast<sqlite3_int64>(checksum));
        ok = runStatement(sealStatement_, rc) && runStatement(commitStatement_, rc);
    }
    if (!ok) {
        const std::string reason = describe(db_, rc);
        if (sqlite3_get_autocommit(db_) == 0) {
            int rollbackRc = SQLITE_OK;
            runStatement(rollbackStatement_, rollbackRc); // a failed rollback leaves SQLite to roll back at next open
        }
        logError("settings: could not store " + what + " in " + path_ + ": " + reason);
        return false;
    }
    Entry& entry = entries_[std::string(key)];
    entry = Entry{value, true, hash, {}};
    checksum_ = checksum;
    generation_ = generation;
    if (commitListener_ && persistent_) commitListener_();
    return true;
}

// Copies every usable value into the (fresh, empty) open file in one transaction and seals it.
bool SettingsStore::writeEntries(const Entries& entries) {
    int rc = SQLITE_OK;
    bool ok = runStatement(beginStatement_, rc);
    std::uint64_t checksum = checksum_;
    Entries written = entries_;
    for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
        if (!it->second.usable) {
            continue;
        }
        ok = bindKey(upsertStatement_, it->first, rc) && sqlite3_bind_int64(upsertStatement_, 2, it->second.value) == SQLITE_OK &&
             runStatement(upsertStatement_, rc);
        const std::uint64_t hash = rowHash(it->first, SQLITE_INTEGER, integerPayload(it->second.value));
        const auto old = written.find(it->first);
        checksum = checksum - (old != written.end() ? old->second.hash : 0) + hash;
        written[it->first] = Entry{it->second.value, true, hash, {}};
    }
    if (ok) {
        sqlite3_bind_int64(sealStatement_, 1, generation_ + 1);
        sqlite3_bind_int64(sealStatement_, 2, static_cast<sqlite3_int64>(checksum));
        ok = runStatement(sealStatement_, rc) && runStatement(commitStatement_, rc);
    }
    if (!ok) {
        logError("settings: could not copy the values into " + path_ + ": " + describe(db_, rc));
        if (sqlite3_get_autocommit(db_) == 0) {
            runStatement(rollbackStatement_, rc);
        }
        return false;
    }
    entries_ = std::move(written);
    checksum_ = checksum;
    ++generation_;
    return true;
}

SettingsStore::Attempt SettingsStore::openFile(const std::string& file, const Seal* before) {
    Attempt attempt = openChecked(file, before);
    // The file alone passed its check (peekSeal), so damage that shows once its -wal is replayed
    // comes from the -wal: SQLite never damages a file with its own log.
    if (before != nullptr && (attempt.verdict == Verdict::Damaged || attempt.verdict == Verdict::Mismatch)) {
        attempt = {Verdict::ForeignLog,
                   "does not fit " + file + " (replayed, it leaves the file damaged: " + attempt.reason + ")"};
    }
    return attempt;
}

SettingsStore::Attempt SettingsStore::openChecked(const std::string& file, const Seal* before) {
    std::error_code ec;
    if (fs::file_size(file, ec) == 0 && !ec) {
        return {Verdict::Damaged, "the file is empty"};
    }
    const auto failed = [this](Verdict verdict, std::string reason) {
        closeDatabase();
        return Attempt{verdict, std::move(reason)};
    };
    const auto failedWith = [&](int rc, const std::string& doing) {
        return failed(isDamage(rc) ? Verdict::Damaged : Verdict::Unusable, doing + ": " + describe(db_, rc));
    };

    // No SQLITE_OPEN_CREATE: the file exists, and a missing one must not be recreated empty here.
    int rc = sqlite3_open_v2(literalName(file).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        return failedWith(rc, "cannot open it");
    }
    if ((rc = sqlite3_extended_result_codes(db_, 1)) != SQLITE_OK ||
        (rc = sqlite3_busy_timeout(db_, kBusyTimeoutMs)) != SQLITE_OK) {
        return failedWith(rc, "cannot configure the connection");
    }
    // Until the file has passed its check, closing must not fold a suspect WAL into it.
    if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr))) != SQLITE_OK) {
        return failedWith(rc, "cannot configure the connection");
    }

    std::vector<std::string> rows;
    if ((rc = queryTexts(db_, "PRAGMA quick_check", rows)) != SQLITE_OK) {
        return failedWith(rc, "check failed");
    }
    if (rows.empty() || rows.front() != "ok") {
        std::string found = rows.empty() ? std::string("no answer") : rows.front();
        if (rows.size() > 1) {
            found += " and more";
        }
        return failed(Verdict::Damaged, "check failed: " + found);
    }
    rows.clear();
    if ((rc = queryTexts(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'", rows)) != SQLITE_OK) {
        return failedWith(rc, "cannot read its schema");
    }
    if (rows.empty()) {
        return failed(Verdict::Damaged, "it has no settings table");
    }

    bool sealed = false;
    Seal seal;
    std::uint64_t storedChecksum = 0;
    if (const Attempt loaded = loadEntries(sealed, seal, storedChecksum); loaded.verdict != Verdict::Good) {
        return failed(loaded.verdict, loaded.reason);
    }
    // The -wal was replayed by now: the seal tells whether it carried this store's own writes.
    if (before != nullptr && !sealed) {
        return failed(Verdict::ForeignLog, "holds a store without a seal, unlike " + file);
    }
    if (before != nullptr && seal.store != before->store) {
        return failed(Verdict::ForeignLog, "belongs to another store (id " + seal.store + ", not " + before->store + ")");
    }
    if (before != nullptr && seal.generation < before->generation) {
        return failed(Verdict::ForeignLog, "holds an older state of this store (generation " + std::to_string(seal.generation) +
                                               ", the file has " + std::to_string(before->generation) + ")");
    }
    if (sealed && storedChecksum != checksum_) {
        return failed(Verdict::Mismatch, "its checksum does not match the values it holds: a value was changed outside the "
                                         "game or damaged on disk");
    }
    if (sqlite3_db_readonly(db_, "main") != 0) {
        return failed(Verdict::ReadOnly, "the file is read-only");
    }

    rows.clear();
    if ((rc = queryTexts(db_, "PRAGMA journal_mode = WAL", rows)) != SQLITE_OK) {
        return failedWith(rc, "cannot switch to WAL");
    }
    if (rows.empty() || rows.front() != "wal") {
        return failed(Verdict::Unusable,
                      "cannot switch to WAL (journal mode stays " + (rows.empty() ? std::string("unknown") : rows.front()) + ")");
    }
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failedWith(rc, "cannot set synchronous mode");
    }
    if (!sealed) {
        // A file from before seals: seal what it holds now, in one transaction.
        if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK ||
            (rc = createSchema(db_)) != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failedWith(rc, "cannot add a seal");
        }
        rc = sqlite3_exec(db_, ("UPDATE seal SET checksum = " + std::to_string(static_cast<sqlite3_int64>(checksum_))).c_str(),
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK || (rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failedWith(rc, "cannot add a seal");
        }
        generation_ = 0;
    }
    if (const Attempt prepared = prepareStatements(); prepared.verdict != Verdict::Good) {
        return failed(prepared.verdict, prepared.reason);
    }
    if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr))) != SQLITE_OK) {
        return failedWith(rc, "cannot configure the connection");
    }
    return {Verdict::Good, {}};
}

// Reads every row into entries_ (with the checksum over them) and the seal, if there is one.
SettingsStore::Attempt SettingsStore::loadEntries(bool& sealed, Seal& seal, std::uint64_t& storedChecksum) {
    entries_.clear();
    checksum_ = 0;
    generation_ = 0;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, kListValues, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        const Verdict verdict = isDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? Verdict::Damaged : Verdict::Unusable;
        return {verdict, "unexpected settings table: " + describe(db_, rc)};
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* keyBytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        std::string key(keyBytes != nullptr ? keyBytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        const int type = sqlite3_column_type(statement, 1);
        Entry entry;
        std::string payload;
        if (type == SQLITE_INTEGER) {
            entry.value = sqlite3_column_int64(statement, 1);
            payload = integerPayload(entry.value);
            if (entry.value < INT_MIN || entry.value > INT_MAX) {
                entry.usable = false;
                entry.problem = "the number " + std::to_string(entry.value) + ", beyond the range of a whole number (int)";
            }
        } else {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 1));
            payload.assign(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
            entry.usable = false;
            const std::string shown = payload.size() > 40 ? payload.substr(0, 40) + "..." : payload;
            entry.problem = type == SQLITE_FLOAT  ? "the fraction " + shown + " where a whole number belongs"
                            : type == SQLITE_TEXT ? "the text \"" + shown + "\" where a number belongs"
                                                  : "data that is not a number";
        }
        entry.hash = rowHash(key, type, payload);
        checksum_ += entry.hash;
        entries_.emplace(std::move(key), std::move(entry));
    }
    sqlite3_finalize(statement); // repeats the step error, already in rc
    if (rc != SQLITE_DONE) {
        return {isDamage(rc) ? Verdict::Damaged : Verdict::Unusable, "cannot read the settings table: " + describe(db_, rc)};
    }
    sealed = readSeal(db_, seal.store, seal.generation, storedChecksum, rc);
    if (rc != SQLITE_OK) {
        return {isDamage(rc) ? Verdict::Damaged : Verdict::Unusable, "cannot read its seal: " + describe(db_, rc)};
    }
    generation_ = seal.generation;
    return {Verdict::Good, {}};
}

SettingsStore::Attempt SettingsStore::prepareStatements() {
    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } wanted[] = {
        {kUpsertValue, &upsertStatement_}, {kUpdateSeal, &sealStatement_},    {"BEGIN IMMEDIATE", &beginStatement_},
        {"COMMIT", &commitStatement_},     {"ROLLBACK", &rollbackStatement_},
    };
    for (const auto& entry : wanted) {
        const int rc = sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (rc != SQLITE_OK) {
            // A plain error here means the tables are not laid out the way we write them.
            const Verdict verdict = isDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? Verdict::Damaged : Verdict::Unusable;
            return {verdict, "unexpected settings table: " + describe(db_, rc)};
        }
    }
    return {Verdict::Good, {}};
}

SettingsStore::Attempt SettingsStore::createFresh() {
    const std::string staging = path_ + ".new";
    removeWithCompanions(staging);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(literalName(staging).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Nothing is committed until the staged file is synced and renamed into place below: built
    // without syncs, in one transaction, already in WAL mode (opening it then writes nothing).
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = createSchema(db);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    std::string reason = rc == SQLITE_OK ? std::string() : describe(db, rc);
    const int closeRc = sqlite3_close(db);
    if (rc == SQLITE_OK && closeRc != SQLITE_OK) {
        rc = closeRc;
        reason = describe(nullptr, closeRc);
    }
    if (rc == SQLITE_OK && !syncPath(staging, false)) {
        rc = SQLITE_IOERR;
        reason = "cannot sync " + staging + ": " + fileError(errno);
    }
    if (rc == SQLITE_OK && ::rename(staging.c_str(), path_.c_str()) != 0) {
        rc = SQLITE_IOERR;
        reason = "cannot rename " + staging + ": " + fileError(errno);
    }
    if (rc != SQLITE_OK) {
        removeWithCompanions(staging);
        return {Verdict::Unusable, reason};
    }
    syncPath(dir_, true); // best effort: the rename is done either way
    return openFile(path_, nullptr);
}

bool SettingsStore::restoreBackup(std::string& note) {
    const std::string backup = path_ + ".bak";
    if (!pathExists(backup)) {
        note = "there is no backup";
        return false;
    }
    const std::string staging = path_ + ".new";
    removeWithCompanions(staging);
    std::error_code ec;
    fs::copy_file(backup, staging, fs::copy_options::overwrite_existing, ec);
    if (ec || !syncPath(staging, false) || ::rename(staging.c_str(), path_.c_str()) != 0) {
        note = "the backup " + backup + " could not be copied into place (" + (ec ? ec.message() : fileError(errno)) + ")";
        removeWithCompanions(staging);
        return false;
    }
    syncPath(dir_, true); // best effort: the rename is done either way
    const Attempt attempt = openFile(path_, nullptr);
    if (attempt.verdict == Verdict::Good) {
        return true;
    }
    // What sits at path_ is only a copy of the backup.
    removeWithCompanions(path_);
    if (attempt.verdict != Verdict::Damaged && attempt.verdict != Verdict::Mismatch) {
        note = "the backup " + backup + " could not be opened (" + attempt.reason + ")";
        return false;
    }
    std::string movedTo;
    std::string moveError;
    note = "the backup " + backup + " is damaged too (" + attempt.reason + ")";
    note +=
        moveAside(backup, movedTo, moveError) ? "; moved it to " + movedTo : "; it could not be moved aside (" + moveError + ")";
    return false;
}

void SettingsStore::writeBackup() {
    const std::string backup = path_ + ".bak";
    const std::string staging = backup + ".tmp";
    removeWithCompanions(staging); // left behind if a previous run was killed while writing it

    sqlite3_stmt* statement = nullptr;
    std::string problem;
    // The copy takes this connection's sync setting; it needs none of its own, as it is synced
    // once whole before it replaces the backup.
    sqlite3_exec(db_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        const std::string target = literalName(staging);
        rc = sqlite3_bind_text(statement, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
    }
    if (rc != SQLITE_OK) {
        problem = describe(db_, rc);
    }
    sqlite3_finalize(statement); // repeats the step error, already in rc
    if (int restored = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); restored != SQLITE_OK) {
        logWarning("settings: cannot set synchronous mode again: " + describe(db_, restored));
    }
    if (problem.empty() && !syncPath(staging, false)) {
        problem = "cannot sync " + staging + ": " + fileError(errno);
    }
    if (problem.empty() && ::rename(staging.c_str(), backup.c_str()) != 0) {
        problem = "cannot rename " + staging + ": " + fileError(errno);
    }
    if (!problem.empty()) {
        removeWithCompanions(staging);
        logWarning("settings: could not write the backup " + backup + ": " + problem);
        return;
    }
    syncPath(dir_, true); // best effort: the rename is done either way
}

bool SettingsStore::moveAside(const std::string& file, std::string& movedTo, std::string& error) {
    constexpr int kMaxSlots = 100000;
    std::string target;
    for (int n = 1; n <= kMaxSlots && target.empty(); ++n) {
        std::string candidate = file + ".corrupt-" + std::to_string(n);
        if (!pathExists(candidate) && !pathExists(candidate + "-wal") && !pathExists(candidate + "-shm")) {
            target = std::move(candidate);
        }
    }
    if (target.empty()) {
        error = "no free name for " + file + ".corrupt-N";
        return false;
    }
    // The companions first: once the main file has moved, nothing may pair the old -wal with a new file.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const std::string from = file + suffix;
        if (pathExists(from) && ::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            error = "cannot rename " + from + ": " + errnoText(errno);
            return false;
        }
    }
    syncPath(dir_, true); // best effort: the renames are done either way
    movedTo = target;
    return true;
}

bool SettingsStore::moveLogAside(std::string& movedTo, std::string& error) {
    constexpr int kMaxSlots = 100000;
    const std::string wal = path_ + "-wal";
    for (int n = 1; n <= kMaxSlots; ++n) {
        std::string candidate = wal + ".foreign-" + std::to_string(n);
        if (pathExists(candidate)) {
            continue;
        }
        if (::rename(wal.c_str(), candidate.c_str()) != 0) {
            error = "cannot rename " + wal + ": " + errnoText(errno);
            return false;
        }
        // The -shm only indexes the -wal that has gone; SQLite rebuilds it.
        std::error_code ignored;
        fs::remove(path_ + "-shm", ignored);
        syncPath(dir_, true); // best effort: the rename is done either way
        movedTo = std::move(candidate);
        return true;
    }
    error = "no free name for " + wal + ".foreign-N";
    return false;
}

// The seal of the file as it is without its -wal, read from a copy that has none beside it; false
// when there is no -wal, or the file alone is damaged or has no seal (then the -wal is trusted).
bool SettingsStore::peekSeal(Seal& seal) {
    std::error_code ec;
    if (fs::file_size(path_ + "-wal", ec) == 0 || ec) {
        return false;
    }
    const std::string copy = path_ + ".peek";
    removeWithCompanions(copy);
    fs::copy_file(path_, copy, fs::copy_options::overwrite_existing, ec);
    bool found = false;
    if (!ec) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(literalName(copy).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            std::vector<std::string> rows;
            std::uint64_t checksum = 0;
            int rc = queryTexts(db, "PRAGMA quick_check", rows);
            found = rc == SQLITE_OK && !rows.empty() && rows.front() == "ok" &&
                    readSeal(db, seal.store, seal.generation, checksum, rc) && rc == SQLITE_OK;
        }
        sqlite3_close(db); // a file that cannot be peeked at is left to the full check
    }
    removeWithCompanions(copy);
    return found;
}

bool SettingsStore::acquireLock(std::string& reason, bool& heldElsewhere) {
    // The lock is on the directory itself: unlike a lock file, nobody can delete it from under a
    // running copy and let a second one in, and it works in a read-only directory too.
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open the data directory " + dir_ + " (" + errnoText(errno) + ")";
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        if (lockError == EINTR) {
            continue;
        }
        ::close(fd);
        heldElsewhere = lockError == EWOULDBLOCK;
        reason = heldElsewhere ? "the data directory " + dir_ +
                                     " is in use by another running copy of the game; close the other copy and try again"
                               : "cannot lock the data directory " + dir_ + " (" + errnoText(lockError) + ")";
        return false;
    }
    lockFd_ = fd;
    return true;
}

void SettingsStore::releaseLock() {
    if (lockFd_ >= 0) {
        ::close(lockFd_); // closing the descriptor drops the flock
        lockFd_ = -1;
    }
}

SettingsStore::OpenResult SettingsStore::openInMemory(const std::string& reason) {
    closeDatabase();
    releaseLock();
    entries_.clear();
    checksum_ = 0;
    generation_ = 0;
    std::string message = "settings: " + reason + "; running on defaults in memory, changes will not be saved";
    int rc = sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        rc = createSchema(db_);
    }
    Attempt prepared{rc == SQLITE_OK ? Verdict::Good : Verdict::Unusable, rc == SQLITE_OK ? "" : describe(db_, rc)};
    if (prepared.verdict == Verdict::Good) {
        prepared = prepareStatements();
    }
    if (prepared.verdict != Verdict::Good) {
        closeDatabase();
        message += " (the in-memory store failed too: " + prepared.reason + "; settings cannot be changed)";
    } else {
        path_ = kMemoryPath;
    }
    logError(message);
    return {OpenStatus::InMemory, message};
}

SettingsStore::OpenResult SettingsStore::openReadOnly(const std::string& reason) {
    closeDatabase();
    // Read the file as it is (with its -wal, when SQLite may read that) into memory. Without write
    // access SQLite may be unable to set up the -wal index, so the second try reads the file alone.
    sqlite3* source = nullptr;
    std::string problem;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3_close(source);
        source = nullptr;
        int rc = sqlite3_open_v2(uriFor(path_, query).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::vector<std::string> rows;
        if (rc == SQLITE_OK) {
            rc = queryTexts(source, "PRAGMA quick_check", rows);
        }
        if (rc == SQLITE_OK && (rows.empty() || rows.front() != "ok")) {
            problem = "it is damaged (check failed: " + (rows.empty() ? std::string("no answer") : rows.front()) + ")";
            break;
        }
        if (rc == SQLITE_OK) {
            problem.clear();
            break;
        }
        problem = "it cannot be read: " + describe(source, rc);
    }
    int rc = SQLITE_OK;
    if (problem.empty()) {
        rc = sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_backup* copy = rc == SQLITE_OK ? sqlite3_backup_init(db_, "main", source, "main") : nullptr;
        if (copy != nullptr) {
            sqlite3_backup_step(copy, -1);
            rc = sqlite3_backup_finish(copy);
        } else if (rc == SQLITE_OK) {
            rc = sqlite3_errcode(db_);
        }
        if (rc != SQLITE_OK) {
            problem = "it cannot be read: " + describe(db_, rc);
        }
    }
    sqlite3_close(source);
    bool sealed = false;
    Seal seal;
    std::uint64_t storedChecksum = 0;
    if (problem.empty()) {
        const Attempt loaded = loadEntries(sealed, seal, storedChecksum);
        if (loaded.verdict != Verdict::Good) {
            problem = loaded.reason;
        } else if (!sealed && (rc = createSchema(db_)) != SQLITE_OK) {
            problem = "cannot add a seal in memory: " + describe(db_, rc);
        }
    }
    if (problem.empty()) {
        sqlite3_exec(db_, ("UPDATE seal SET checksum = " + std::to_string(static_cast<sqlite3_int64>(checksum_))).c_str(),
                     nullptr, nullptr, nullptr);
        if (const Attempt prepared = prepareStatements(); prepared.verdict != Verdict::Good) {
            problem = prepared.reason;
        }
    }
    if (!problem.empty()) {
        return openInMemory(reason + "; the saved progress in " + path_ + " cannot be used either (" + problem + ")");
    }
    const std::string unverified = sealed && storedChecksum != checksum_
                                       ? " (its checksum does not match the values it holds, which are used as they read)"
                                       : "";
    const std::string message =
        "settings: " + reason + "; playing with the saved progress of " + path_ + unverified + ", but changes will not be saved";
    logError(message);
    reportUnusable();
    return {OpenStatus::ReadOnly, message};
}

void SettingsStore::closeDatabase() {
    // finalize only repeats the last step error of each statement, which was reported when it happened
    for (sqlite3_stmt** statement :
         {&upsertStatement_, &sealStatement_, &beginStatement_, &commitStatement_, &rollbackStatement_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        const int rc = sqlite3_close(db_);
        if (rc != SQLITE_OK) {
            logError("settings: closing " + path_ + " failed: " + describe(db_, rc));
            sqlite3_close_v2(db_); // closes once whatever still holds it lets go
        }
        db_ = nullptr;
    }
    persistent_ = false;
}

} // namespace engine
