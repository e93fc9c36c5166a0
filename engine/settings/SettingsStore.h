// Persistent player settings: bool and integer values by string key, kept in one SQLite file.
//
// Files in the data directory: settings.sqlite (+ its -wal/-shm while open), settings.sqlite.bak
// (a copy written after every clean open), settings.lock (held while a store is open, so a second
// running game on the same directory is refused). A damaged file is moved aside to
// settings.sqlite.corrupt-<N> and the backup, or else the defaults, take its place. If the directory
// cannot be used at all the store runs in memory so the game still starts.
//
// Every set is committed before it returns. One thread uses a store at a time (the game's main thread).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    enum class OpenStatus {
        Ok,                  ///< The existing file passed its check (or a new one was created).
        RestoredFromBackup,  ///< The file was damaged (now moved aside) or missing; the backup is in use.
        StartedFromDefaults, ///< The file was damaged or missing; no usable backup, so all defaults.
        InMemory,            ///< The directory or file cannot be used; defaults in memory, nothing is saved.
        Locked,              ///< Another store (in this or another process) holds the directory; store stays closed.
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Ok;
        /// Empty for Ok; otherwise one line for the player or the log (open() has already logged it).
        std::string message;
    };

    /// A closed store: reads give defaults and writes fail until open() succeeds.
    SettingsStore();
    /// Closes the store (statements, database, lock).
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store the game opens at start-up; lives until process exit.
    static SettingsStore& shared();

    /// $XDG_DATA_HOME/zqv when that is an absolute path, else $HOME/.local/share/zqv (HOME falling back to
    /// the password database), else "zqv-data" in the working directory.
    static std::string defaultDataDirectory();

    /// Opens <dir>/settings.sqlite, creating dir and parents if missing; closes whatever was open first.
    /// Never fails except with Locked, after which the store is closed and the caller should quit.
    OpenResult open(const std::string& dir);

    /// Commits nothing further (every set is already committed), closes the file and releases the lock.
    void close();

    /// True while a store is open, on disk or in memory.
    bool isOpen() const { return db_ != nullptr; }
    /// True when sets reach the disk; false when closed or running in memory.
    bool isPersistent() const { return persistent_; }
    /// The database file in use; ":memory:" for the in-memory fallback, empty when closed.
    std::string path() const;

    /// Stored value as a bool (non-zero is true); false if the key was never written.
    bool getBool(std::string_view key);
    /// Stored value clamped to the int range; 0 if the key was never written.
    int getInt(std::string_view key);
    /// True if the key has a stored value.
    bool has(std::string_view key);
    /// Every key with its stored value, sorted by key (byte order).
    std::vector<std::pair<std::string, long long>> all();

    /// Stores 1 or 0 and commits. Returns false (and logs an error) if the value was not stored.
    bool setBool(std::string_view key, bool value);
    /// Stores the value and commits. Returns false (and logs an error) if the value was not stored.
    bool setInt(std::string_view key, int value);

    /// Cheap: sets are already committed, so this only offers a passive WAL checkpoint.
    void flush();

private:
    enum class Verdict { Good, Damaged, Unusable };

    struct Attempt {
        Verdict verdict = Verdict::Good;
        std::string reason;
    };

    Attempt openFile(const std::string& file);
    Attempt prepareStatements();
    Attempt createFresh();
    void closeDatabase();
    OpenResult recover(const std::string& head);
    OpenResult openInMemory(const std::string& reason);
    bool acquireLock(std::string& reason, bool& heldElsewhere);
    void releaseLock();
    bool moveAside(const std::string& file, std::string& movedTo, std::string& error);
    bool restoreBackup(std::string& note);
    void writeBackup();
    bool storeValue(std::string_view key, long long value);
    bool lookUp(std::string_view key, long long& value);

    std::string dir_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStatement_ = nullptr;
    sqlite3_stmt* upsertStatement_ = nullptr;
    sqlite3_stmt* listStatement_ = nullptr;
    int lockFd_ = -1;
    bool persistent_ = false;
};

} // namespace engine
