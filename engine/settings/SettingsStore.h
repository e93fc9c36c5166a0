// Persistent player settings: bool and integer values by string key, kept in one SQLite file.
//
// Files in the data directory: settings.sqlite (+ its -wal/-shm while open) and settings.sqlite.bak
// (a copy written after every clean open). The directory itself is locked while a store is open, so
// a second running game on it is refused. The file carries a seal: a store id, a generation that
// every set raises and a checksum over every stored value, checked at open. A damaged file, or one
// whose checksum does not match, is moved aside to settings.sqlite.corrupt-<N> and the backup, or
// else the defaults, take its place. A -wal that belongs to another store (or to an older state of
// this one) is moved aside unreplayed. A read-only directory or file is read into memory: the saved
// progress plays, nothing is saved. If the directory cannot be used at all the store runs in memory
// on defaults so the game still starts.
//
// Every set is committed before it returns. One thread uses a store at a time (the game's main thread).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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
        ReadOnly,            ///< The file can be read but not written: its values in memory, nothing is saved.
        IgnoredForeignLog,   ///< A -wal of another store or an older state was moved aside; the file's own values are in use.
        KeptUnverified,      ///< The checksum did not match and no backup was usable: the values as they read, re-sealed.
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
    bool getBool(std::string_view key) { return getBool(key, false); }
    /// Stored value; 0 if the key was never written.
    int getInt(std::string_view key) { return getInt(key, 0); }
    /// Stored value, or `fallback` when the key was never written or holds something that is not a
    /// whole number in the int range (text, a fraction, a number beyond int: reported once at open).
    bool getBool(std::string_view key, bool fallback) const;
    int getInt(std::string_view key, int fallback) const;
    /// True if the key has a stored value (usable or not).
    bool has(std::string_view key) const;
    /// Every key with a usable stored value, sorted by key (byte order).
    std::vector<std::pair<std::string, long long>> all() const;

    /// Stores 1 or 0 and commits. Returns false (and logs an error) if the value was not stored.
    bool setBool(std::string_view key, bool value);
    /// Stores the value and commits. Returns false (and logs an error) if the value was not stored.
    bool setInt(std::string_view key, int value);

    /// Cheap: sets are already committed, so this only offers a passive WAL checkpoint.
    void flush();
    /// Called after every set that reached the file (the browser copies the file to lasting storage
    /// then); none to stop.
    void setCommitListener(std::function<void()> listener) { commitListener_ = std::move(listener); }

    /// The value every checksum is built from: one row's contribution (key, SQLite type, value bytes).
    static std::uint64_t rowHash(std::string_view key, int type, std::string_view payload);

private:
    enum class Verdict { Good, Damaged, Mismatch, ForeignLog, ReadOnly, Unusable };

    struct Attempt {
        Verdict verdict = Verdict::Good;
        std::string reason;
    };

    struct Seal {
        std::string store;
        long long generation = 0;
    };

    struct Entry {
        long long value = 0;
        bool usable = true;     ///< a whole number in the int range
        std::uint64_t hash = 0; ///< rowHash of what is stored
        std::string problem;    ///< why it is not usable
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    /// Opens and checks `file`; `before` is its seal without the -wal, when one was there to compare.
    Attempt openFile(const std::string& file, const Seal* before);
    Attempt openChecked(const std::string& file, const Seal* before);
    Attempt loadEntries(bool& sealed, Seal& seal, std::uint64_t& storedChecksum);
    Attempt prepareStatements();
    Attempt createFresh();
    void closeDatabase();
    OpenResult settle(Attempt attempt, std::string notice);
    OpenResult recover(const std::string& head, const Entries* kept);
    OpenResult openInMemory(const std::string& reason);
    OpenResult openReadOnly(const std::string& reason);
    bool acquireLock(std::string& reason, bool& heldElsewhere);
    void releaseLock();
    bool moveAside(const std::string& file, std::string& movedTo, std::string& error);
    bool moveLogAside(std::string& movedTo, std::string& error);
    bool peekSeal(Seal& seal);
    bool restoreBackup(std::string& note);
    bool writeEntries(const Entries& entries);
    void writeBackup();
    void reportUnusable() const;
    bool storeValue(std::string_view key, long long value);
    bool runStatement(sqlite3_stmt* statement, int& rc);
    const Entry* find(std::string_view key) const;

    std::string dir_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsertStatement_ = nullptr;
    sqlite3_stmt* sealStatement_ = nullptr;
    sqlite3_stmt* beginStatement_ = nullptr;
    sqlite3_stmt* commitStatement_ = nullptr;
    sqlite3_stmt* rollbackStatement_ = nullptr;
    Entries entries_;
    std::uint64_t checksum_ = 0; ///< the sum of every entry's hash
    long long generation_ = 0;
    int lockFd_ = -1;
    bool persistent_ = false;
    std::function<void()> commitListener_;
};

} // namespace engine
