// Tests of the settings store: values, the single-instance lock, failed writes, unusable locations,
// recovery from damaged files, and durability of every set against SIGKILL.
#include "settings/SettingsStore.h"
#include "ExpectLogProblems.h"

#include "base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using OpenStatus = SettingsStore::OpenStatus;

// Exit code by which a child tells its parent that the environment lacks the needed rights. The
// parent then skips the test, so the value must differ from 0 (passed) and 1 (gtest failures).
constexpr int kCannotDropPrivileges = 77;
constexpr uid_t kNobody = 65534;

// A fresh directory under /tmp, removed (permissions restored first) at the end of the test.
class ScratchDir {
public:
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string,
    // which then holds the real path.
    ScratchDir() {
        std::string pattern = "/tmp/zqv-settings-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        root_ = pattern;
    }
    // Tests leave directories without write permission, which would stop remove_all. The iterator
    // hands out a directory before it enters it, so the owner bits are added in time to descend.
    // The error_code overloads keep the destructor from throwing; an error ends the loop, and the
    // removal is tried all the same.
    ~ScratchDir() {
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_, ec);
    }
    // A copy would remove the directory while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& root() const { return root_; }
    // Only joins the path; nothing is created on disk.
    std::string sub(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
};

// Captures every log line for the lifetime of the object.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture() {
        // The sink gets a view, so the text is copied to outlast the call. The lambda holds this,
        // so the object has to stay at its address, which is why copying is deleted.
        setLogSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
    }
    // Passes null and not an earlier sink, so a capture made inside the life of another does not
    // hand the log back to it. Tests that overlap two captures read the first one's problems
    // before making the second.
    ~LogCapture() { setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns a copy of the warnings and errors so far. Lines of other levels are left out, so
    // tests can demand an exact number of problems.
    std::vector<Line> problems() const {
        std::vector<Line> found;
        for (const Line& line : lines_) {
            if (line.level == LogLevel::Warning || line.level == LogLevel::Error) {
                found.push_back(line);
            }
        }
        return found;
    }

private:
    std::vector<Line> lines_;
};

// Contents of a regular file; nullopt if there is none by that name.
std::optional<std::string> readFile(const std::string& file) {
    // On Linux a directory can be opened for reading, so the stream state alone does not prove
    // that this is a file. An empty file gives an empty string, which callers can tell from
    // nullopt.
    std::ifstream in(file, std::ios::binary);
    if (!fs::is_regular_file(file) || !in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs body in a forked child and returns its exit code (-1 if it died by a signal). gtest failures
// inside the child are printed by the child and turn a zero exit code into 1.
int exitCodeOfChild(const std::function<int()>& body) {
    // Text still in the stdio buffers would be copied by fork and printed a second time by the
    // child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Locals of the body are destroyed when it returns, but the _exit below skips destructors
        // of everything the child inherited from the test, such as an open store or a ScratchDir
        // that would delete the parent's files.
        int code = body();
        // Only a zero code is changed, so a specific code such as kCannotDropPrivileges still
        // reaches the parent. The child also inherits failures recorded before the fork.
        if (code == 0 && ::testing::Test::HasFailure()) {
            code = 1;
        }
        // _exit does not flush stdio, so failure messages would be lost without this.
        std::fflush(stdout);
        ::_exit(code);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait without the child having ended, so EINTR means waiting
    // again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "waitpid failed";
            return -1;
        }
    }
    // Exit codes run from 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The order matters: changing groups needs root, so the user id goes last. The first failing step
// stops the chain and gives false. The process cannot go back to root afterwards, so this is
// called in a child.
bool dropToNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs SQL on a file directly, as a tool outside the game would.
void sqlite3Exec(const std::string& file, const char* sql) {
    // The ASSERT macros return from this helper only, not from the test that called it. The
    // connection is closed before returning, so a store opened next does not meet a second user of
    // the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

using Entries = std::vector<std::pair<std::string, long long>>;

TEST(SettingsStore, UnwrittenKeysReadAsDefaults) {
    ScratchDir scratch;
    SettingsStore store;
    ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.path(), scratch.sub("settings.sqlite"));
    EXPECT_FALSE(store.getBool("never.written"));
    EXPECT_EQ(store.getInt("never.written"), 0);
    EXPECT_FALSE(store.has("never.written"));
    // Checked after the reads, so it also shows that asking for a key does not create it.
    EXPECT_TRUE(store.all().empty());
}

TEST(SettingsStore, ValuesAndLiteralKeysSurviveReopen) {
    struct Case {
        std::string key;
        int value;
    };
    // Quotes, SQL text, wildcards, control characters, the empty key and non-ASCII bytes must all
    // be treated as plain data: a key pasted into a statement or matched as a pattern would fail
    // here. The values include both ends of the int range and a stored zero, which has() must tell
    // from an absent key.
    const std::vector<Case> cases = {
        {"volume", 7},
        {"negative", -42},
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"zero.is.stored", 0},
        {"it's", 1},
        {"'); DROP TABLE settings; --", 2},
        {"\"double\" quotes", 3},
        {"100% _wild*", 4},
        {"", 5},
        {"tab\tand newline\n", 6},
        {"caf\xC3\xA9", 8},
    };
    ScratchDir scratch;
    Entries expected;
    {
        // The inner scope closes this store before the second one opens the same directory;
        // otherwise the second open would be refused as locked.
        SettingsStore store;
        ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
        for (const Case& c : cases) {
            // ~v equals -v - 1, so it differs from v for every int and cannot overflow: 7 gives -8
            // and INT_MAX gives INT_MIN.
            ASSERT_TRUE(store.setInt(c.key, ~c.value)) << c.key; // a different value, overwritten next
            ASSERT_TRUE(store.setInt(c.key, c.value)) << c.key;
            expected.emplace_back(c.key, c.value);
        }
        ASSERT_TRUE(store.setBool("flag.on", true));
        ASSERT_TRUE(store.setBool("flag.off", false));
        expected.emplace_back("flag.on", 1);
        expected.emplace_back("flag.off", 0);
    }
    // all() is compared as a sequence and lists its entries in key order, while the table above is
    // in no order.
    std::sort(expected.begin(), expected.end());

    SettingsStore store;
    ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
    for (const Case& c : cases) {
        EXPECT_EQ(store.getInt(c.key), c.value) << c.key;
        EXPECT_TRUE(store.has(c.key)) << c.key;
        // Every value except zero reads as true, so -42 does too.
        EXPECT_EQ(store.getBool(c.key), c.value != 0) << c.key;
    }
    EXPECT_TRUE(store.getBool("flag.on"));
    EXPECT_FALSE(store.getBool("flag.off"));
    EXPECT_TRUE(store.has("flag.off"));
    EXPECT_EQ(store.getInt("flag.on"), 1);
    EXPECT_EQ(store.all(), expected);
}

TEST(SettingsStore, DefaultDataDirectoryFollowsXdgRules) {
    struct Case {
        const char* xdg; // nullptr: unset
        const char* expected;
    };
    // One trailing slash must not be doubled. An empty, unset or relative XDG_DATA_HOME counts as
    // not given, and the path is then built from HOME.
    const Case cases[] = {
        {"/srv/data", "/srv/data/zqv"},
        {"/srv/data/", "/srv/data/zqv"},
        {"", "/home/player/.local/share/zqv"},
        {nullptr, "/home/player/.local/share/zqv"},
        {"relative/data", "/home/player/.local/share/zqv"},
    };
    // Copies the value, because the pointer from getenv may stop being valid once setenv changes
    // the variable.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> savedXdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> savedHome = saved("HOME");
    ::setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        if (c.xdg != nullptr) {
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        // A failure here does not end the test, so the code that restores the environment is still
        // reached. The variables belong to the whole process and would otherwise leak into later
        // tests.
        EXPECT_EQ(SettingsStore::defaultDataDirectory(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was unset before is unset again, since an empty one is a different state.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

TEST(SettingsStore, SecondStoreInSameProcessIsRefusedUntilFirstCloses) {
    ExpectLogProblems expected;
    ScratchDir scratch;
    {
        SettingsStore first;
        ASSERT_EQ(first.open(scratch.root()).status, OpenStatus::Ok);
        ASSERT_TRUE(first.setInt("volume", 4));

        LogCapture log;
        SettingsStore second;
        const SettingsStore::OpenResult refused = second.open(scratch.root());
        EXPECT_EQ(refused.status, OpenStatus::Locked);
        EXPECT_THAT(refused.message, HasSubstr(scratch.root()));
        EXPECT_THAT(refused.message, HasSubstr("another running copy"));
        EXPECT_FALSE(second.isOpen());
        // The refused store reads as the default 0 and not as the 4 in the file, so it gives no
        // view of the other store's data.
        EXPECT_EQ(second.getInt("volume"), 0);
        EXPECT_FALSE(second.setInt("volume", 5)) << "a refused store must not write";
        EXPECT_EQ(first.getInt("volume"), 4);
        // ASSERT stops the test here if the count is wrong, as the next line indexes the list. The
        // lines come in the order of the calls, so the refusal is the first.
        ASSERT_EQ(log.problems().size(), 2u) << "the refusal and the refused write";
        EXPECT_EQ(log.problems()[0].text, refused.message);

        // Same store object again: the first one still holds the lock.
        EXPECT_EQ(second.open(scratch.root()).status, OpenStatus::Locked);
    } // first's destructor releases the lock

    SettingsStore next;
    ASSERT_EQ(next.open(scratch.root()).status, OpenStatus::Ok);
    EXPECT_EQ(next.getInt("volume"), 4);
}

TEST(SettingsStore, SecondProcessIsRefusedWhileStoreIsOpen) {
    ScratchDir scratch;
    // The open status travels back as the child's exit code. The child inherits the outer store
    // while it is open, but leaves through _exit, so that copy is never destroyed there and runs
    // none of its closing code.
    const auto childOpenStatus = [&] {
        return exitCodeOfChild([&] {
            LogCapture quiet;
            SettingsStore store;
            return static_cast<int>(store.open(scratch.root()).status);
        });
    };
    SettingsStore store;
    ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
    EXPECT_EQ(childOpenStatus(), static_cast<int>(OpenStatus::Locked));
    // The lock is the directory itself: clearing out a lock file of older versions lets nobody in.
    std::ofstream(scratch.sub("settings.lock")) << "";
    fs::remove(scratch.sub("settings.lock"));
    EXPECT_EQ(childOpenStatus(), static_cast<int>(OpenStatus::Locked));
    // After close() the directory is free for another process, and the same object can be opened
    // again, as the last line does.
    store.close();
    EXPECT_EQ(childOpenStatus(), static_cast<int>(OpenStatus::Ok));
    EXPECT_EQ(store.open(scratch.root()).status, OpenStatus::Ok) << "the child's lock ends with the child";
}

TEST(SettingsStore, FailedWriteReturnsFalseAndKeepsOldValue) {
    // A full disk, made real and deterministic with a file size limit in a child process: the next
    // WAL append fails, so the write must be refused, logged, and leave the store intact.
    ScratchDir scratch;
    // The size limit and the signal setting apply to the whole process, and a lowered hard limit
    // cannot be raised again without privileges, so all of this happens in a child that ends
    // afterwards.
    const int code = exitCodeOfChild([&] {
        LogCapture log;
        SettingsStore store;
        EXPECT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
        EXPECT_TRUE(store.setInt("volume", 1));
        // The log is measured after the first successful set. With the limit at exactly that size,
        // what is already written stays valid and any append beyond it fails.
        struct stat wal {};
        EXPECT_EQ(::stat(scratch.sub("settings.sqlite-wal").c_str(), &wal), 0);
        // By default SIGXFSZ would kill the process at the limit. When it is ignored, the write
        // call fails with an error that the store has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(wal.st_size), static_cast<rlim_t>(wal.st_size)};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

        EXPECT_FALSE(store.setInt("volume", 2));
        EXPECT_FALSE(store.setBool("new.key", true));
        const auto problems = log.problems();
        EXPECT_EQ(problems.size(), 2u);
        // ASSERT cannot be used inside this lambda, because it returns no value while the lambda
        // returns an int. The check therefore guards the index by hand.
        if (!problems.empty()) {
            EXPECT_EQ(problems[0].level, LogLevel::Error);
            EXPECT_THAT(problems[0].text, HasSubstr("'volume' = 2"));
            EXPECT_THAT(problems[0].text, HasSubstr(scratch.sub("settings.sqlite")));
        }
        // Reads must show what is stored and not the refused 2; a value changed in memory ahead of
        // the write would show up here.
        EXPECT_EQ(store.getInt("volume"), 1);
        EXPECT_FALSE(store.has("new.key"));
        return 0;
    });
    ASSERT_EQ(code, 0) << "the child reported failures above";

    // The parent has no size limit, so this open shows that the failed writes left nothing in the
    // files that needs repair or a warning.
    LogCapture log;
    SettingsStore store;
    ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
    EXPECT_EQ(store.getInt("volume"), 1);
    EXPECT_FALSE(store.has("new.key"));
    EXPECT_TRUE(log.problems().empty());
}

// Leaves a real crash image: a child sets the values and dies without closing, so they sit in the -wal.
void crashAfterSetting(const std::string& dir, const Entries& values) {
    // Codes 2 and 3 tell a failed open from a failed set. The directory must not be held by
    // another store, or the child's open is refused and the helper fails with 2.
    const int code = exitCodeOfChild([&] {
        SettingsStore store;
        if (store.open(dir).status != OpenStatus::Ok) {
            return 2;
        }
        for (const auto& [key, value] : values) {
            if (!store.setInt(key, static_cast<int>(value))) {
                return 3;
            }
        }
        std::fflush(stdout);
        ::_exit(0); // no close, no destructors: the -wal stays as a crash leaves it
    });
    ASSERT_EQ(code, 0);
    // A clean close by the last connection normally removes the -wal, so its presence shows that
    // the child really left a crash image.
    ASSERT_TRUE(fs::exists(dir + "/settings.sqlite-wal"));
}

TEST(SettingsStore, FullDiskIsNamedAndKeepsEveryStoredValue) {
    // A real full disk: a 160 KiB tmpfs in a private mount namespace of a child (root only).
    ScratchDir scratch;
    const std::string dir = scratch.sub("small");
    fs::create_directories(dir);
    const int code = exitCodeOfChild([&] {
        // The steps depend on each other: the namespace has to be private before the mount, and
        // marking the whole tree private keeps the tmpfs from spreading to the system's own
        // mounts. If one step fails, the child reports that it could not set up the disk. The
        // mount vanishes with the child.
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=160k") != 0) {
            return kCannotDropPrivileges;
        }
        LogCapture log;
        SettingsStore store;
        EXPECT_EQ(store.open(dir).status, OpenStatus::Ok);
        int stored = 0;
        // Each key takes more than 500 bytes, so 160 KiB (163840 bytes) cannot hold even 328 of
        // them and the loop ends long before its cap. The counter goes up only after a successful
        // set, so on exit the stored keys are 0 to stored - 1 and the refused one is not counted.
        while (stored < 100000 && store.setInt("key." + std::string(500, 'x') + std::to_string(stored), stored)) {
            ++stored;
        }
        EXPECT_GT(stored, 0);
        EXPECT_LT(stored, 100000) << "the disk never filled up";
        const auto problems = log.problems();
        EXPECT_FALSE(problems.empty());
        if (!problems.empty()) {
            // The set that ended the loop is the last thing logged, so its message is the one at
            // the back.
            EXPECT_THAT(problems.back().text, HasSubstr("the disk is full"));
        }
        store.close();
        SettingsStore reopened;
        const auto result = reopened.open(dir);
        // The disk is still full, so only an open store is demanded here, not a particular status.
        // What counts is that each value whose set returned true can be read again.
        EXPECT_TRUE(reopened.isOpen()) << result.message;
        for (int i = 0; i < stored; ++i) {
            EXPECT_EQ(reopened.getInt("key." + std::string(500, 'x') + std::to_string(i)), i) << i;
        }
        return 0;
    });
    if (code == kCannotDropPrivileges) {
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    }
    EXPECT_EQ(code, 0) << "the child reported failures above";
}

TEST(SettingsStore, ValuesOfTheWrongTypeReadAsTheDefaultAndAreReportedOnce) {
    ExpectLogProblems expected;
    // A file from before seals, edited by hand: every stored value that is not a whole number in the
    // int range is reported at open and reads as the caller's default; the good ones stay.
    ScratchDir scratch;
    // The column has INTEGER affinity, so SQLite turns the text '1' into the number 1 on insert,
    // while 'lots', 2.5 and the blob keep their own types. That is how values of the wrong type
    // get into an integer column.
    sqlite3Exec(scratch.sub("settings.sqlite"),
                "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO settings VALUES('money', 'lots'), ('life', 2.5), ('day', x'0102'), ('year', 99999999999),"
                "('low', -99999999999), ('bearIndex', 3), ('sound', '1')");
    struct Case {
        const char* key;
        const char* reported; // nullptr: a usable value
    };
    const Case cases[] = {
        {"money", "the text \"lots\" where a number belongs"},
        {"life", "the fraction 2.5 where a whole number belongs"},
        {"day", "data that is not a number"},
        {"year", "the number 99999999999, beyond the range of a whole number (int)"},
        {"low", "the number -99999999999"},
        {"bearIndex", nullptr},
        {"sound", nullptr}, // text that reads as a number is stored as one
    };
    // The second session shows that the first one neither removed nor mended the bad values: they
    // are reported again at the next start.
    for (int session = 0; session < 2; ++session) {
        LogCapture log;
        SettingsStore store;
        ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
        // Taken before the reads below, so the list holds just what open() itself reported.
        const auto problems = log.problems();
        std::size_t reported = 0;
        for (const Case& c : cases) {
            if (c.reported == nullptr) {
                // -7 is not among the stored values, so getting anything else proves that the
                // default was not used.
                EXPECT_TRUE(store.getInt(c.key, -7) != -7) << c.key;
                continue;
            }
            ++reported;
            // An unusable value acts like a missing one for reading, and the caller's default
            // wins, yet has() still reports the key as present.
            EXPECT_EQ(store.getInt(c.key), 0) << c.key;
            EXPECT_EQ(store.getInt(c.key, 42), 42) << c.key;
            EXPECT_TRUE(store.getBool(c.key, true)) << c.key;
            EXPECT_TRUE(store.has(c.key)) << c.key;
            // Key and reason must be in the same line; the quotes around the key keep it from
            // matching as part of a longer word.
            const auto line = std::count_if(problems.begin(), problems.end(), [&](const LogCapture::Line& l) {
                return l.text.find("'" + std::string(c.key) + "'") != std::string::npos &&
                       l.text.find(c.reported) != std::string::npos;
            });
            EXPECT_EQ(line, 1) << c.key << " is reported once per start";
        }
        // Five of the seven rows are unusable, so five lines are expected; an extra warning about
        // anything else would break the count.
        EXPECT_EQ(problems.size(), reported);
        EXPECT_EQ(store.getInt("bearIndex"), 3);
        EXPECT_TRUE(store.getBool("sound"));
        EXPECT_EQ(store.all().size(), 2u) << "only usable values are listed";
    }
    // A new value mends the key for good.
    SettingsStore store;
    {
        // This capture ends with the scope, before the next one is made below.
        LogCapture log;
        ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
        ASSERT_TRUE(store.setInt("money", 50));
    }
    store.close();
    LogCapture log;
    ASSERT_EQ(store.open(scratch.root()).status, OpenStatus::Ok);
    EXPECT_EQ(store.getInt("money", 42), 50);
    // Seven rows, less the two usable ones and the mended "money", leave four reports.
    EXPECT_EQ(log.problems().size(), std::size(cases) - 3);
}

// Locations the store cannot write to: it must still come up, in memory, and leave the files alone.
// Where the saved file can still be read, the game plays with its values.
struct PlaceCase {
    // Becomes part of the gtest test name, so it may hold only letters and digits.
    const char* name;
    std::string (*prepare)(const ScratchDir& scratch); // returns the data directory to open
    bool needsUnprivileged;                            // permission bits that root would ignore
    // Cases that leave out the last two fields expect a purely in-memory store that starts from
    // defaults.
    OpenStatus status = OpenStatus::InMemory;
    int volume = 0; // what the store reads at open
};

// The directory does not exist yet; open() creates it. The store is closed when the function
// returns, so callers can change permissions with no lock held on the directory.
std::string storeWithVolume(const ScratchDir& scratch) {
    const std::string dir = scratch.sub("data");
    SettingsStore store;
    EXPECT_EQ(store.open(dir).status, OpenStatus::Ok);
    EXPECT_TRUE(store.setInt("volume", 9));
    return dir;
}

const PlaceCase kPlaceCases[] = {
    {"DataPathIsAFile",
     [](const ScratchDir& scratch) {
         // The data directory's own path is taken by a file, so no directory can be made there.
         const std::string file = scratch.sub("plain-file");
         std::ofstream(file) << "not a directory";
         return file;
     },
     false},
    {"DatabaseIsADirectory",
     [](const ScratchDir& scratch) {
         const std::string dir = scratch.sub("data");
         // Here the directory is fine, but the database's name belongs to a directory, so SQLite
         // cannot open it as a file.
         fs::create_directories(dir + "/settings.sqlite");
         return dir;
     },
     false},
    {"ReadOnlyDirectory",
     [](const ScratchDir& scratch) {
         const std::string dir = storeWithVolume(scratch);
         // mkdtemp creates the root with access for its owner only. Without this an unprivileged
         // user could not even reach the data directory, and a different failure would be tested.
         fs::permissions(scratch.root(), fs::perms(0755));
         fs::permissions(dir, fs::perms(0555));
         return dir;
     },
     true, OpenStatus::ReadOnly, 9},
    {"ReadOnlyDirectoryWithLeftoverWal",
     [](const ScratchDir& scratch) {
         const std::string dir = scratch.sub("data");
         // The 9 was written by a session that never closed, so reading it means using the
         // leftover log in a directory where no file can be created.
         crashAfterSetting(dir, {{"volume", 9}});
         fs::permissions(scratch.root(), fs::perms(0755));
         fs::permissions(dir, fs::perms(0555));
         return dir;
     },
     true, OpenStatus::ReadOnly, 9},
    {"ReadOnlyDatabaseFile",
     [](const ScratchDir& scratch) {
         const std::string dir = storeWithVolume(scratch);
         fs::permissions(scratch.root(), fs::perms(0755));
         // The directory stays open to everyone and only the database file refuses writes, which
         // separates this case from the two above.
         fs::permissions(dir, fs::perms(0777));
         fs::permissions(dir + "/settings.sqlite", fs::perms(0444));
         return dir;
     },
     true, OpenStatus::ReadOnly, 9},
};

void PrintTo(const PlaceCase& place, std::ostream* out) {
    *out << place.name;
}

class SettingsFallback : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsFallback, RunsInMemoryAndTouchesNothing) {
    const PlaceCase& place = GetParam();
    ScratchDir scratch;
    const std::string dir = place.prepare(scratch);
    const std::string file = dir + "/settings.sqlite";
    // Stays nullopt for the first two cases, which have no regular file by that name.
    const std::optional<std::string> before = readFile(file);

    // Permission bits do not hold root back, so root has to become another user first. Other users
    // are already bound by them.
    const bool dropPrivileges = place.needsUnprivileged && ::geteuid() == 0;
    // Dropping privileges cannot be undone, so the child gives them up while the parent keeps the
    // rights to inspect and clean up afterwards.
    const int code = exitCodeOfChild([&] {
        if (dropPrivileges && !dropToNobody()) {
            return kCannotDropPrivileges;
        }
        LogCapture log;
        SettingsStore store;
        const SettingsStore::OpenResult result = store.open(dir);
        EXPECT_EQ(result.status, place.status) << result.message;
        EXPECT_THAT(result.message, HasSubstr(dir));
        EXPECT_THAT(result.message, HasSubstr("will not be saved"));
        const auto problems = log.problems();
        // One line has to cover the whole situation, and it is the same text the caller gets in
        // the result.
        EXPECT_EQ(problems.size(), 1u);
        if (!problems.empty()) {
            EXPECT_EQ(problems[0].level, LogLevel::Error);
            EXPECT_EQ(problems[0].text, result.message);
        }
        // Open and persistent are separate states here: reads and sets work and report success,
        // but the new value lives in memory only.
        EXPECT_TRUE(store.isOpen());
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.getInt("volume"), place.volume) << "the saved progress, or defaults when there is none to read";
        EXPECT_TRUE(store.setInt("volume", 3));
        EXPECT_EQ(store.getInt("volume"), 3);
        return 0;
    });
    if (code == kCannotDropPrivileges) {
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user, so permissions do not apply";
    }
    ASSERT_EQ(code, 0) << "the child reported failures above";

    EXPECT_EQ(readFile(file), before) << "the store file must be left as it was";
    // In the first case the path is a plain file, and iterating over it would throw.
    if (fs::is_directory(dir)) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            // A place that cannot be written must not be mistaken for a damaged file and moved
            // aside.
            EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("corrupt")));
        }
    }
    // Runs for the cases that began with a readable database. Once the permissions are back, a
    // normal open must find 9; a 3 would mean that the value set in memory had reached the disk.
    if (before) {
        fs::permissions(dir, fs::perms(0755));
        fs::permissions(file, fs::perms(0644));
        SettingsStore store;
        ASSERT_EQ(store.open(dir).status, OpenStatus::Ok);
        EXPECT_EQ(store.getInt("volume"), 9) << "nothing on disk was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFallback, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Recovery from damaged files -------------------------------------------------------------

constexpr int kFillerKeys = 120; // long keys, so the table spans several pages

// Each key is 159 to 161 bytes long, so the 120 keys come to 19210 bytes, which fill more than
// four pages of 4096 bytes. The damage to a middle page relies on that.
Entries fillerEntries() {
    Entries entries;
    for (int i = 0; i < kFillerKeys; ++i) {
        entries.emplace_back("filler." + std::string(150, 'x') + "." + std::to_string(i), i);
    }
    return entries;
}

// Values replace entries with the same key or are added. Going through a map also leaves the
// result sorted by key, the order all() uses.
Entries withValues(Entries entries, const Entries& values) {
    std::map<std::string, long long> merged(entries.begin(), entries.end());
    for (const auto& [key, value] : values) {
        merged[key] = value;
    }
    return {merged.begin(), merged.end()};
}

// What the backup holds: the state at the start of the second session.
Entries backupEntries() {
    return withValues(fillerEntries(), {{"volume", 3}, {"subtitles", 1}, {"money", 1000}});
}
// What the file holds after the second session.
Entries mainEntries() {
    // Differs from the backup in each value outside the filler and has one key more, so a test can
    // tell which of the two files was read.
    return withValues(fillerEntries(), {{"volume", 9}, {"subtitles", 0}, {"only.in.main", 1}, {"money", 1200}});
}

// Empty when the store holds exactly the expected entries; otherwise what differs, key by key.
std::string differences(const Entries& actual, const Entries& expected) {
    // Each match is taken out of the map, so whatever remains at the end is missing from the
    // store, and a key listed twice would show as unexpected. The text names just the differences,
    // where comparing the lists directly would print every long filler key.
    std::map<std::string, long long> want(expected.begin(), expected.end());
    std::string found;
    for (const auto& [key, value] : actual) {
        const auto it = want.find(key);
        if (it == want.end()) {
            found += "unexpected " + key + " = " + std::to_string(value) + "; ";
        } else {
            if (it->second != value) {
                found += key + " = " + std::to_string(value) + " instead of " + std::to_string(it->second) + "; ";
            }
            want.erase(it);
        }
    }
    for (const auto& [key, value] : want) {
        found += "missing " + key + " = " + std::to_string(value) + "; ";
    }
    return found;
}

// Two sessions: the second open copies the first session's values into settings.sqlite.bak.
void buildStoreWithBackup(const std::string& dir) {
    {
        // The scope ends the first session, so that the open below counts as the second one and
        // makes the copy.
        SettingsStore store;
        ASSERT_EQ(store.open(dir).status, OpenStatus::Ok);
        for (const auto& [key, value] : backupEntries()) {
            ASSERT_TRUE(store.setInt(key, static_cast<int>(value)));
        }
    }
    SettingsStore store;
    ASSERT_EQ(store.open(dir).status, OpenStatus::Ok);
    // These sets come after the copy was made, so they reach the main file but not the backup. The
    // store closes on return, leaving the files free for the damage step.
    ASSERT_TRUE(store.setInt("volume", 9));
    ASSERT_TRUE(store.setBool("subtitles", false));
    ASSERT_TRUE(store.setInt("only.in.main", 1));
    ASSERT_TRUE(store.setInt("money", 1200));
}

void writeFile(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << file;
}

// A fixed seed gives the same bytes on every run, so a failing case can be repeated. The cast
// keeps the low eight bits of each number.
std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// Loads the whole file, lets the edit change the bytes or the length, and writes it back. The
// store must be closed, since the file is rewritten under whoever has it open.
void editFile(const std::string& file, const std::function<void(std::string&)>& edit) {
    std::optional<std::string> bytes = readFile(file);
    ASSERT_TRUE(bytes.has_value()) << file;
    edit(*bytes);
    writeFile(file, *bytes);
}

// One value that replaces an existing key and one new key. It must be defined before kDamageCases,
// which copies it while the statics of this file are being initialised.
const Entries kTornWalValues = {{"volume", 11}, {"after.crash", 5}};

// movedAside picks the branch of the test. When it is true, the outcome depends on the backup and
// on readableWithoutBackup; when it is false, extraValues and keptStatus describe what the store
// must show.
struct DamageCase {
    const char* name;
    void (*damage)(const std::string& dir);
    bool movedAside;     // false: the damage is one SQLite recovers from, and the file must be kept
    Entries extraValues; // for kept files: values committed by the damage step itself
    OpenStatus keptStatus = OpenStatus::Ok;
    // Damage only the checksum can see: without a backup the values go on as they read.
    std::optional<Entries> readableWithoutBackup = std::nullopt;
};

// One flipped bit in every copy of the key on disk: SQLite sees a valid page.
void renameKey(const std::string& dir, const std::string& from, const std::string& to) {
    // Both names must have the same length, or everything behind the key would shift. In "money"
    // to "mmney" the letter o (0x6F) becomes m (0x6D), one bit apart. The new name still sorts
    // between the filler keys and "only.in.main", so the key order SQLite relies on holds.
    editFile(dir + "/settings.sqlite", [&](std::string& b) {
        std::size_t at = 0;
        int found = 0;
        // The search resumes at the replaced spot, so it moves on only because the new name does
        // not contain the old one.
        while ((at = b.find(from, at)) != std::string::npos) {
            b.replace(at, from.size(), to);
            ++found;
        }
        ASSERT_GT(found, 0) << from;
    });
}

Entries renamed(Entries entries, const std::string& from, const std::string& to) {
    for (auto& [key, value] : entries) {
        if (key == from) {
            key = to;
        }
    }
    // The new name may belong elsewhere in the order, and the list is compared with sorted
    // entries.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// What a player moving files leaves: another store's -wal (with unsaved writes) beside this file.
void copyForeignWal(const std::string& dir) {
    // The other store lives beside this one inside the scratch directory, so it is removed along
    // with it. copy_file throws if the target exists, so this store must have been closed cleanly
    // and have no -wal of its own.
    const std::string other = dir + "-other";
    crashAfterSetting(other, {{"money", 99999}, {"volume", 1}});
    fs::copy_file(other + "/settings.sqlite-wal", dir + "/settings.sqlite-wal");
}

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

const DamageCase kDamageCases[] = {
    {"EmptyFile", [](const std::string& dir) { writeFile(dir + "/settings.sqlite", ""); }, true, {}},
    {"TruncatedToHalf",
     [](const std::string& dir) { editFile(dir + "/settings.sqlite", [](std::string& b) { b.resize(b.size() / 2); }); },
     true,
     {}},
    {"GarbageHeader",
     [](const std::string& dir) { editFile(dir + "/settings.sqlite", [](std::string& b) { b.replace(0, 100, noise(100, 1)); }); },
     true,
     {}},
    {"TextFile", [](const std::string& dir) { writeFile(dir + "/settings.sqlite", "this is not a database\n"); }, true, {}},
    {"ZeroedMiddlePage",
     [](const std::string& dir) {
         // Rounds down to a page boundary in the middle. With six pages, 6 / 2 * 4096 = 12288, so
         // bytes 12288 to 16383 are cleared. The first page with the file header stays intact, so
         // the damage shows only when the table itself is examined.
         editFile(dir + "/settings.sqlite", [](std::string& b) {
             constexpr std::size_t kPage = 4096;
             ASSERT_GE(b.size() / kPage, 4u) << "the table should span several pages";
             std::fill_n(b.begin() + static_cast<long>(b.size() / kPage / 2 * kPage), kPage, '\0');
         });
     },
     true,
     {}},
    {"DamagedWithLeftoverWal",
     [](const std::string& dir) {
         // The first 100 bytes are the SQLite file header, so the file is no longer recognised as
         // a database. The test then checks that the noise in the -wal is moved aside together
         // with it.
         editFile(dir + "/settings.sqlite", [](std::string& b) { b.replace(0, 100, noise(100, 2)); });
         writeFile(dir + "/settings.sqlite-wal", noise(10000, 3));
     },
     true,
     {}},
    // SQLite ignores a -wal whose header or checksums do not match, so these must open as they are.
    {"GarbageWalBesideGoodFile",
     [](const std::string& dir) {
         writeFile(dir + "/settings.sqlite-wal", noise(10000, 4));
         writeFile(dir + "/settings.sqlite-shm", noise(32768, 5));
     },
     false,
     {}},
    {"TornWalTail",
     [](const std::string& dir) {
         // The child's two sets are committed in the log before the noise is added behind them.
         // SQLite stops at the first frame whose checksum fails, so both values must survive:
         // volume reads 11 and no longer 9.
         crashAfterSetting(dir, kTornWalValues);
         editFile(dir + "/settings.sqlite-wal", [](std::string& b) { b += noise(1000, 6); });
     },
     false, kTornWalValues},
    {"ForeignWal", copyForeignWal, false, {}, OpenStatus::IgnoredForeignLog},
    {"ForeignWalWithItsShm",
     [](const std::string& dir) {
         // The -shm is the index to the -wal. With both brought along, the two agree with each
         // other, though not with this database.
         copyForeignWal(dir);
         fs::copy_file(dir + "-other/settings.sqlite-shm", dir + "/settings.sqlite-shm");
     },
     false,
     {},
     OpenStatus::IgnoredForeignLog},
    {"RenamedKey",
     [](const std::string& dir) { renameKey(dir, "money", "mmney"); },
     true,
     {},
     OpenStatus::Ok,
     renamed(mainEntries(), "money", "mmney")},
    {"ChangedValue",
     // What an editor outside the game leaves: a valid file whose seal was not updated.
     [](const std::string& dir) { sqlite3Exec(dir + "/settings.sqlite", "UPDATE settings SET value = 1 WHERE key = 'volume'"); },
     true,
     {},
     OpenStatus::Ok,
     withValues(mainEntries(), {{"volume", 1}})},
};

// Each damage runs twice, once with the backup present and once without it.
class SettingsRecovery : public ::testing::TestWithParam<std::tuple<DamageCase, bool>> {};

TEST_P(SettingsRecovery, OpensWithBestAvailableValues) {
    const auto& [damage, withBackup] = GetParam();
    ScratchDir scratch;
    const std::string dir = scratch.sub("data");
    const std::string file = dir + "/settings.sqlite";
    ASSERT_NO_FATAL_FAILURE(buildStoreWithBackup(dir));
    ASSERT_NO_FATAL_FAILURE(damage.damage(dir));
    // Done after the damage step, because some steps open the store again, and an open can write a
    // new backup.
    if (!withBackup) {
        fs::remove(file + ".bak");
    }
    // The state after the damage and before the open, to be compared with whatever the store sets
    // aside.
    const std::optional<std::string> damagedFile = readFile(file);
    const std::optional<std::string> damagedWal = readFile(file + "-wal");

    // A recovery, or a foreign -wal set aside, is said in one line.
    ExpectLogProblems expected(damage.movedAside || damage.keptStatus != OpenStatus::Ok ? 1 : 0);
    LogCapture log;
    SettingsStore store;
    const SettingsStore::OpenResult result = store.open(dir);
    const auto problems = log.problems();
    // Whatever the damage, the store must go on saving to disk and not fall back to memory.
    ASSERT_TRUE(store.isPersistent()) << result.message;

    if (!damage.movedAside) {
        EXPECT_EQ(result.status, damage.keptStatus) << result.message;
        EXPECT_EQ(differences(store.all(), withValues(mainEntries(), damage.extraValues)), "");
        EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
        if (damage.keptStatus == OpenStatus::Ok) {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(problems.empty()) << problems.front().text;
            return;
        }
        // The foreign -wal is kept as it came, and said so in one line.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].text, result.message);
        EXPECT_THAT(result.message, HasSubstr(file + "-wal.foreign-1"));
        EXPECT_EQ(readFile(file + "-wal.foreign-1"), damagedWal);
        // The foreign log was dealt with at the first open, so the second one must be ordinary:
        // status Ok, the same values and nothing logged.
        store.close();
        LogCapture quiet;
        ASSERT_EQ(store.open(dir).status, OpenStatus::Ok);
        EXPECT_EQ(differences(store.all(), withValues(mainEntries(), damage.extraValues)), "");
        EXPECT_TRUE(quiet.problems().empty());
        return;
    }

    // A backup takes precedence even if the damaged file can still be read; its readable values
    // count only when there is no backup.
    const bool kept = !withBackup && damage.readableWithoutBackup;
    const OpenStatus wanted = withBackup ? OpenStatus::RestoredFromBackup
                              : kept     ? OpenStatus::KeptUnverified
                                         : OpenStatus::StartedFromDefaults;
    // Starting from defaults means an empty store, hence the empty list.
    const Entries recovered = withBackup ? backupEntries() : kept ? *damage.readableWithoutBackup : Entries{};
    EXPECT_EQ(result.status, wanted) << result.message;
    EXPECT_EQ(differences(store.all(), recovered), "");
    ASSERT_EQ(problems.size(), 1u) << "one line explains the whole recovery";
    EXPECT_EQ(problems[0].level, LogLevel::Error);
    EXPECT_EQ(problems[0].text, result.message);
    EXPECT_THAT(result.message, HasSubstr(file + " is damaged"));
    EXPECT_THAT(result.message, HasSubstr(file + ".corrupt-1"));
    EXPECT_THAT(result.message, HasSubstr(withBackup ? "restored the backup"
                                          : kept     ? "going on with the values it holds"
                                                     : "starting from defaults"));

    EXPECT_EQ(readFile(file + ".corrupt-1"), damagedFile) << "the damaged file is kept as it was";
    // The check itself may create an empty -wal; what matters is that no WAL content is left behind.
    EXPECT_EQ(readFile(file + ".corrupt-1-wal").value_or(""), damagedWal.value_or("")) << "its -wal goes with it";

    // The recovered store is an ordinary one from now on.
    ASSERT_TRUE(store.setInt("after.recovery", 12));
    store.close();
    LogCapture quiet;
    ASSERT_EQ(store.open(dir).status, OpenStatus::Ok);
    EXPECT_EQ(differences(store.all(), withValues(recovered, {{"after.recovery", 12}})), "");
    EXPECT_TRUE(quiet.problems().empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsRecovery, ::testing::Combine(::testing::ValuesIn(kDamageCases), ::testing::Bool()),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "WithBackup" : "WithoutBackup");
                         });

TEST(SettingsRecoveryRules, EarlierDamagedFilesAreNeverOverwritten) {
    ExpectLogProblems expected;
    ScratchDir scratch;
    const std::string dir = scratch.sub("data");
    const std::string file = dir + "/settings.sqlite";
    ASSERT_NO_FATAL_FAILURE(buildStoreWithBackup(dir));
    LogCapture log;
    for (int round = 1; round <= 3; ++round) {
        writeFile(file, "damage number " + std::to_string(round));
        // The store closes at the end of each round, so the next round overwrites a file that
        // nobody has open and the next open can take the lock.
        SettingsStore store;
        EXPECT_EQ(store.open(dir).status, OpenStatus::RestoredFromBackup);
    }
    // The number at the end of the name goes up with each recovery, so all three files must still
    // hold their own text.
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(readFile(file + ".corrupt-" + std::to_string(round)), "damage number " + std::to_string(round));
    }
}

TEST(SettingsRecoveryRules, DamagedBackupIsAlsoKeptAside) {
    ExpectLogProblems expected;
    ScratchDir scratch;
    const std::string dir = scratch.sub("data");
    const std::string file = dir + "/settings.sqlite";
    ASSERT_NO_FATAL_FAILURE(buildStoreWithBackup(dir));
    writeFile(file, "damaged file");
    writeFile(file + ".bak", "damaged backup");

    LogCapture log;
    SettingsStore store;
    const SettingsStore::OpenResult result = store.open(dir);
    EXPECT_EQ(result.status, OpenStatus::StartedFromDefaults) << result.message;
    EXPECT_TRUE(store.all().empty());
    // The damaged file and the damaged backup are reported together in one line.
    EXPECT_EQ(log.problems().size(), 1u);
    EXPECT_THAT(result.message, HasSubstr(file + ".bak.corrupt-1"));
    EXPECT_EQ(readFile(file + ".corrupt-1"), "damaged file");
    EXPECT_EQ(readFile(file + ".bak.corrupt-1"), "damaged backup");
    EXPECT_TRUE(store.setInt("volume", 2));
}

TEST(SettingsRecoveryRules, MissingFileIsRestoredFromBackup) {
    ExpectLogProblems expected;
    // What a kill between moving a damaged file aside and restoring the backup leaves behind.
    ScratchDir scratch;
    const std::string dir = scratch.sub("data");
    ASSERT_NO_FATAL_FAILURE(buildStoreWithBackup(dir));
    // Only the main file goes; the backup stays. A missing file beside a backup must not be
    // treated as a first start with empty settings.
    fs::remove(dir + "/settings.sqlite");

    LogCapture log;
    SettingsStore store;
    const SettingsStore::OpenResult result = store.open(dir);
    EXPECT_EQ(result.status, OpenStatus::RestoredFromBackup) << result.message;
    EXPECT_THAT(result.message, HasSubstr("is missing"));
    EXPECT_EQ(differences(store.all(), backupEntries()), "");
    EXPECT_EQ(log.problems().size(), 1u);
}

TEST(SettingsRecoveryRules, LeftoverWalIsNeverPairedWithAnotherFile) {
    ExpectLogProblems expected;
    // A -wal whose file is gone must not be replayed onto the restored backup.
    ScratchDir scratch;
    const std::string dir = scratch.sub("data");
    const std::string file = dir + "/settings.sqlite";
    ASSERT_NO_FATAL_FAILURE(buildStoreWithBackup(dir));
    // This third session copies the second session's values to the backup when it opens, then
    // leaves volume 11 and after.crash 5 in the log only. Replaying that log onto the backup would
    // bring both back, while the test expects volume 9 and no after.crash.
    ASSERT_NO_FATAL_FAILURE(crashAfterSetting(dir, kTornWalValues));
    fs::remove(file);
    const std::optional<std::string> wal = readFile(file + "-wal");

    LogCapture log;
    SettingsStore store;
    const SettingsStore::OpenResult result = store.open(dir);
    EXPECT_EQ(result.status, OpenStatus::RestoredFromBackup) << result.message;
    EXPECT_EQ(differences(store.all(), mainEntries()), "") << "the crash session's backup holds the second session's values";
    EXPECT_EQ(log.problems().size(), 1u);
    // The log gets the numbered name even though there was no database file to move with it.
    EXPECT_EQ(readFile(file + ".corrupt-1-wal"), wal);
}

// ---- Durability against SIGKILL --------------------------------------------------------------

// What the writer child reports after each set has returned.
struct Report {
    int key; // 0..kKillKeys-1 for "k<n>", kKillKeys for "counter"
    int value;
};

constexpr int kKillKeys = 50;

// Numbers 0 to 49 give "k0" to "k49", and 50, one past the last, gives "counter".
std::string killKeyName(int key) {
    return key == kKillKeys ? "counter" : "k" + std::to_string(key);
}

// A pipe may deliver part of a record, so this reads until the struct is full. End of input or an
// error gives false, also in the middle of a record; the report may then be half filled and must
// not be used.
bool readReport(int fd, Report& report) {
    char* into = reinterpret_cast<char*>(&report);
    std::size_t got = 0;
    while (got < sizeof report) {
        const ssize_t n = ::read(fd, into + got, sizeof report - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The writer: values only ever grow, continuing above the counter found at open.
[[noreturn]] void runWriter(const std::string& dir, int reportFd) {
    // Each way of stopping has its own exit code, 3 for open, 4 for a set and 5 for the pipe, so
    // the parent can show what went wrong.
    SettingsStore store;
    if (store.open(dir).status != OpenStatus::Ok) {
        ::_exit(3);
    }
    // The report must follow the set. Sent earlier, it could announce a value that the kill kept
    // from being stored, and the test would fail without cause.
    const auto setAndReport = [&](int key, int value) {
        if (!store.setInt(killKeyName(key), value)) {
            ::_exit(4);
        }
        const Report report{key, value};
        if (::write(reportFd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
            ::_exit(5);
        }
    };
    // A missing counter reads as 0, so the first value is 1. Value 57 goes to "k7" and then to the
    // counter. If the kill falls between the two, the counter still says 56 and the next writer
    // sets "k7" to 57 again, so no key ever falls.
    for (int value = store.getInt("counter") + 1;; ++value) {
        setAndReport(value % kKillKeys, value);
        setAndReport(kKillKeys, value);
    }
}

int killRounds() {
    const char* env = std::getenv("ZQV_SETTINGS_KILLS");
    // atoi gives 0 for text that is not a number, so such a value, like zero or a negative one,
    // leads to the default of 200 rounds.
    return env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 200;
}

TEST(SettingsDurability, EveryReportedSetSurvivesSigkill) {
    ScratchDir scratch;
    const std::string dir = scratch.sub("data");
    // The fixed seed repeats the number of reports awaited in each round; the exact moment of each
    // kill still varies from run to run.
    std::mt19937 random(20240611);
    // 0 kills the writer at once, usually in the middle of open().
    std::uniform_int_distribution<int> reportsBeforeKill(0, 40);
    // One slot for each key and a last one for the counter; -1 means that no set was reported yet.
    // The list lives across all rounds, so values from early rounds are checked again after every
    // later kill.
    std::vector<int> lastReported(kKillKeys + 1, -1);
    const int rounds = killRounds();

    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, so the child never runs the parent's code below.
            runWriter(dir, fds[1]);
        }
        ::close(fds[1]);

        // The parent has closed its own write end, so reading reaches the end of the pipe once the
        // writer is gone; with that end open, the draining loop below would wait forever. Each
        // value makes two reports, so 40 reports are 20 values.
        const int target = reportsBeforeKill(random);
        Report report{};
        // Set when the pipe ends before the target is reached, meaning the writer stopped on its
        // own. It is checked only after waitpid, so that the exit code can be shown first.
        bool endedEarly = false;
        for (int seen = 0; seen < target && !endedEarly; ++seen) {
            endedEarly = !readReport(fds[0], report);
            if (!endedEarly) {
                lastReported[static_cast<std::size_t>(report.key)] = report.value;
            }
        }
        ::kill(pid, SIGKILL);
        // Reports already in the pipe were also sent after their set returned.
        while (readReport(fds[0], report)) {
            lastReported[static_cast<std::size_t>(report.key)] = report.value;
        }
        ::close(fds[0]);
        int status = 0;
        // The store may be opened only after the writer is really gone; until then it could still
        // hold the directory lock.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer stopped by itself with exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_FALSE(endedEarly) << "round " << round;

        LogCapture log;
        SettingsStore store;
        // A kill at any point, even during open(), must leave files that open normally, with no
        // recovery and nothing logged.
        const SettingsStore::OpenResult result = store.open(dir);
        ASSERT_EQ(result.status, OpenStatus::Ok) << "round " << round << ": " << result.message;
        ASSERT_TRUE(log.problems().empty()) << "round " << round << ": " << log.problems().front().text;
        for (int key = 0; key <= kKillKeys; ++key) {
            const int reported = lastReported[static_cast<std::size_t>(key)];
            if (reported >= 0) {
                // The stored value may be newer than the last report, because the kill can fall
                // between a set and its report: the counter may read 58 when 57 was the last one
                // heard of. A lower value would be a lost set.
                ASSERT_GE(store.getInt(killKeyName(key)), reported) << "round " << round << ", " << killKeyName(key);
            }
        }
    }
    // Without this the test would pass even if no report had ever arrived, since keys at -1 are
    // skipped.
    EXPECT_GT(lastReported[kKillKeys], 0) << "the writer never got a set through";
}

} // namespace
} // namespace engine
