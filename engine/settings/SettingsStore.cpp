// SettingsStore: the SQLite file behind the player's settings, its start-up check, recovery and lock.
//
// Open order: create the directory, take the lock, check settings.sqlite. A damaged file is moved
// aside (with its -wal/-shm) and replaced by a checked copy of the backup, or by a fresh file. New
// files are built under a temporary name and renamed into place, so settings.sqlite always has the
// table once it exists. Anything that makes the directory unusable ends in the in-memory fallback.
#include "settings/SettingsStore.h"

#include "base/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kFileName = "settings.sqlite";
constexpr const char* kLockName = "settings.lock";
constexpr const char* kMemoryPath = ":memory:";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectValue = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsertValue =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kListValues = "SELECT key, value FROM settings ORDER BY key";

std::string errnoText(int error) {
    return std::strerror(error);
}

// "<sqlite message> (code N)", from the connection when there is one.
std::string describe(sqlite3* db, int rc) {
    const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return std::string(text) + " (code " + std::to_string(rc) + ")";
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

bool bindKey(sqlite3_stmt* statement, std::string_view key, int& rc) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        rc = SQLITE_TOOBIG;
        return false;
    }
    // SQLITE_STATIC is safe: every use binds, steps and clears before returning.
    rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return rc == SQLITE_OK;
}

// Resets a cached statement after use; a failed step has already been reported.
void finishUse(sqlite3_stmt* statement, bool stepFailed, std::string_view what) {
    const int resetRc = sqlite3_reset(statement);
    const int clearRc = sqlite3_clear_bindings(statement);
    if ((!stepFailed && resetRc != SQLITE_OK) || clearRc != SQLITE_OK) {
        logError("settings: could not reset the statement after " + std::string(what) + " (code " +
                 std::to_string(stepFailed ? clearRc : resetRc) + ")");
    }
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

SettingsStore::OpenResult SettingsStore::open(const std::string& dir) {
    close();
    dir_ = dir.empty() ? std::string(".") : dir;
    path_ = (fs::path(dir_) / kFileName).string();

    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        return openInMemory("cannot create the data directory " + dir_ + " (" + ec.message() + ")");
    }
    if (::access(dir_.c_str(), W_OK | X_OK) != 0) {
        return openInMemory("the data directory " + dir_ + " is not writable (" + errnoText(errno) + ")");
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

    removeWithCompanions(path_ + ".new"); // left behind if a previous run was killed while building it

    std::string head;
    const bool fileExists = pathExists(path_);
    if (!fileExists && (pathExists(path_ + "-wal") || pathExists(path_ + "-shm"))) {
        // A -wal without its file must never be replayed onto a restored or new file.
        std::string movedTo;
        std::string moveError;
        if (!moveAside(path_, movedTo, moveError)) {
            return openInMemory(path_ + " is missing and its leftover -wal/-shm could not be moved aside (" + moveError + ")");
        }
        head = path_ + " is missing but its -wal/-shm were left behind; moved them to " + movedTo + "-wal/-shm";
    } else if (fileExists) {
        const Attempt first = openFile(path_);
        if (first.verdict == Verdict::Good) {
            persistent_ = true;
            writeBackup();
            return {OpenStatus::Ok, {}};
        }
        if (first.verdict == Verdict::Unusable) {
            return openInMemory("cannot use " + path_ + " (" + first.reason + ")");
        }
        std::string movedTo;
        std::string moveError;
        if (!moveAside(path_, movedTo, moveError)) {
            return openInMemory(path_ + " is damaged (" + first.reason + ") and could not be moved aside (" + moveError + ")");
        }
        head = path_ + " is damaged (" + first.reason + "); moved it to " + movedTo;
    } else {
        if (!pathExists(path_ + ".bak")) {
            // First run: nothing to recover.
            const Attempt fresh = createFresh();
            if (fresh.verdict != Verdict::Good) {
                return openInMemory("cannot create " + path_ + " (" + fresh.reason + ")");
            }
            persistent_ = true;
            writeBackup();
            return {OpenStatus::Ok, {}};
        }
        // Only an interrupted recovery leaves the backup without the file.
        head = path_ + " is missing";
    }
    return recover(head);
}

SettingsStore::OpenResult SettingsStore::recover(const std::string& head) {
    std::string note;
    if (restoreBackup(note)) {
        const std::string message = "settings: " + head + "; restored the backup " + path_ + ".bak";
        logError(message);
        persistent_ = true;
        writeBackup();
        return {OpenStatus::RestoredFromBackup, message};
    }
    const Attempt fresh = createFresh();
    if (fresh.verdict != Verdict::Good) {
        return openInMemory(head + "; " + note + "; a new file could not be created (" + fresh.reason + ")");
    }
    const std::string message = "settings: " + head + "; " + note + "; starting from defaults";
    logError(message);
    persistent_ = true;
    // A backup still in place was not proven bad (only unreadable now); keep it.
    if (!pathExists(path_ + ".bak")) {
        writeBackup();
    }
    return {OpenStatus::StartedFromDefaults, message};
}

void SettingsStore::close() {
    closeDatabase();
    releaseLock();
}

bool SettingsStore::getBool(std::string_view key) {
    long long value = 0;
    return lookUp(key, value) && value != 0;
}

int SettingsStore::getInt(std::string_view key) {
    long long value = 0;
    if (!lookUp(key, value)) {
        return 0;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

bool SettingsStore::has(std::string_view key) {
    long long value = 0;
    return lookUp(key, value);
}

std::vector<std::pair<std::string, long long>> SettingsStore::all() {
    std::vector<std::pair<std::string, long long>> entries;
    if (db_ == nullptr) {
        return entries;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(listStatement_)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(listStatement_, 0);
        const int length = sqlite3_column_bytes(listStatement_, 0);
        std::string key =
            text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)) : std::string();
        entries.emplace_back(std::move(key), sqlite3_column_int64(listStatement_, 1));
    }
    const bool failed = rc != SQLITE_DONE;
    if (failed) {
        logError("settings: could not list " + path_ + ": " + describe(db_, rc));
    }
    finishUse(listStatement_, failed, "listing");
    return entries;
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

bool SettingsStore::lookUp(std::string_view key, long long& value) {
    if (db_ == nullptr) {
        return false;
    }
    int rc = SQLITE_OK;
    bool found = false;
    bool failed = !bindKey(selectStatement_, key, rc);
    if (!failed) {
        rc = sqlite3_step(selectStatement_);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int64(selectStatement_, 0);
            found = true;
        } else {
            failed = rc != SQLITE_DONE;
        }
    }
    if (failed) {
        logError("settings: could not read '" + std::string(key) + "' from " + path_ + ": " + describe(db_, rc));
    }
    finishUse(selectStatement_, failed, "a read");
    return found;
}

bool SettingsStore::storeValue(std::string_view key, long long value) {
    const std::string what = "'" + std::string(key) + "' = " + std::to_string(value);
    if (db_ == nullptr) {
        logError("settings: could not store " + what + ": the store is not open");
        return false;
    }
    int rc = SQLITE_OK;
    bool failed = !bindKey(upsertStatement_, key, rc);
    if (!failed) {
        rc = sqlite3_bind_int64(upsertStatement_, 2, value);
        failed = rc != SQLITE_OK;
    }
    if (!failed) {
        rc = sqlite3_step(upsertStatement_);
        failed = rc != SQLITE_DONE;
    }
    if (failed) {
        logError("settings: could not store " + what + " in " + path_ + ": " + describe(db_, rc));
    }
    finishUse(upsertStatement_, failed, "a write");
    return !failed;
}

SettingsStore::Attempt SettingsStore::openFile(const std::string& file) {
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
    if (sqlite3_db_readonly(db_, "main") != 0) {
        return failed(Verdict::Unusable, "the file is read-only");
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
    if (const Attempt prepared = prepareStatements(); prepared.verdict != Verdict::Good) {
        return failed(prepared.verdict, prepared.reason);
    }
    // Decode every row once, so a damaged table shows up now rather than on first use.
    while ((rc = sqlite3_step(listStatement_)) == SQLITE_ROW) {
    }
    const int resetRc = sqlite3_reset(listStatement_);
    if (rc != SQLITE_DONE || resetRc != SQLITE_OK) {
        return failedWith(rc != SQLITE_DONE ? rc : resetRc, "cannot read the settings table");
    }
    if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr))) != SQLITE_OK) {
        return failedWith(rc, "cannot configure the connection");
    }
    return {Verdict::Good, {}};
}

SettingsStore::Attempt SettingsStore::prepareStatements() {
    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } wanted[] = {
        {kSelectValue, &selectStatement_},
        {kUpsertValue, &upsertStatement_},
        {kListValues, &listStatement_},
    };
    for (const auto& entry : wanted) {
        const int rc = sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (rc != SQLITE_OK) {
            // A plain error here means the table is not laid out the way we write it.
            const Verdict verdict = isDamage(rc) || rc == SQLITE_ERROR ? Verdict::Damaged : Verdict::Unusable;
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
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    }
    std::string reason = rc == SQLITE_OK ? std::string() : describe(db, rc);
    const int closeRc = sqlite3_close(db);
    if (rc == SQLITE_OK && closeRc != SQLITE_OK) {
        rc = closeRc;
        reason = describe(nullptr, closeRc);
    }
    if (rc == SQLITE_OK && !syncPath(staging, false)) {
        rc = SQLITE_IOERR;
        reason = "cannot sync " + staging + ": " + errnoText(errno);
    }
    if (rc == SQLITE_OK && ::rename(staging.c_str(), path_.c_str()) != 0) {
        rc = SQLITE_IOERR;
        reason = "cannot rename " + staging + ": " + errnoText(errno);
    }
    if (rc != SQLITE_OK) {
        removeWithCompanions(staging);
        return {Verdict::Unusable, reason};
    }
    syncPath(dir_, true); // best effort: the rename is done either way
    return openFile(path_);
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
        note = "the backup " + backup + " could not be copied into place (" + (ec ? ec.message() : errnoText(errno)) + ")";
        removeWithCompanions(staging);
        return false;
    }
    syncPath(dir_, true); // best effort: the rename is done either way
    const Attempt attempt = openFile(path_);
    if (attempt.verdict == Verdict::Good) {
        return true;
    }
    // What sits at path_ is only a copy of the backup.
    removeWithCompanions(path_);
    if (attempt.verdict == Verdict::Unusable) {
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
    if (problem.empty() && !syncPath(staging, false)) {
        problem = "cannot sync " + staging + ": " + errnoText(errno);
    }
    if (problem.empty() && ::rename(staging.c_str(), backup.c_str()) != 0) {
        problem = "cannot rename " + staging + ": " + errnoText(errno);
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

bool SettingsStore::acquireLock(std::string& reason, bool& heldElsewhere) {
    const std::string lockPath = (fs::path(dir_) / kLockName).string();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int createError = errno;
        // flock works on a read-only descriptor too, e.g. if the lock file belongs to someone else.
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            reason = "cannot open the lock file " + lockPath + " (" + errnoText(createError) + ")";
            return false;
        }
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        if (lockError == EINTR) {
            continue;
        }
        ::close(fd);
        heldElsewhere = lockError == EWOULDBLOCK;
        reason = heldElsewhere ? "the data directory " + dir_ + " is in use by another running copy of the game (lock file " +
                                     lockPath + " is held); close the other copy and try again"
                               : "cannot lock " + lockPath + " (" + errnoText(lockError) + ")";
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
    std::string message = "settings: " + reason + "; running on defaults in memory, changes will not be saved";
    int rc = sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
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

void SettingsStore::closeDatabase() {
    // finalize only repeats the last step error of each statement, which was reported when it happened
    for (sqlite3_stmt** statement : {&selectStatement_, &upsertStatement_, &listStatement_}) {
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
