// Kept replay files: what is written reads back the same; a file that is not a replay, a damaged
// or incomplete header, input that is not input, and another build's replay are each refused
// with a message naming the file and the reason.
#include "game/GameHarness.h"

#include "replay/BuildIdentity.h"
#include "replay/ReplayFile.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using gametest::GameTest;
using ::testing::HasSubstr;

namespace {

class ReplayFileTest : public GameTest {
protected:
    // Puts the text into a file under dataDir_ and returns its path, the same string the tests
    // later look for in error messages.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = (std::filesystem::path(dataDir_) / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test reads the path. Binary mode keeps each "\n" a single byte on every
        // platform.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static ReplayFile sample() {
        ReplayFile replay;
        replay.build = buildIdentity();
        replay.level = 3;
        replay.character = 2;
        replay.practiceStep = 14;
        // 2^32 - 1, the largest unsigned 32-bit value: it would come back changed if it passed
        // through a signed 32-bit integer.
        replay.seed = 4294967295L;
        replay.result = "lose";
        replay.coins = 57;
        replay.frames = 130;
        replay.settings = {{"money", 120}, {"weiliLevel", 9}};
        // The waits add up to the frames above: 10 + 1 + 119 = 130. Keep the two in step when
        // editing either.
        replay.body = "wait 10\ntouch-down 240 120\nwait 1\ntouch-up 240 130\nkey x\nwait 119\n";
        return replay;
    }
};

TEST_F(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const ReplayFile written = sample();
    const std::string path = (std::filesystem::path(dataDir_) / "replay-1.zqr").string();
    std::string error;
    ASSERT_TRUE(written.write(path, error)) << error;
    // A finished write must leave nothing behind under the ".part" name.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    ReplayFile read;
    ASSERT_TRUE(read.read(path, error)) << error;
    EXPECT_EQ(read.header(), written.header());
    EXPECT_EQ(read.body, written.body);
    // sample() leaves steps unset, so this count comes from read() alone: one step for each of the
    // body's six lines.
    EXPECT_EQ(read.steps.size(), 6u);
    EXPECT_TRUE(read.playableHere(path, error)) << error;
}

TEST_F(ReplayFileTest, BadFilesAreRefusedWithTheFileAndTheReason) {
    const std::string good = sample().header();
    // Swaps the first match in a fresh copy of the good header, then adds one valid wait so that
    // only the header is at fault. If the line isn't there, find() gives npos and replace()
    // throws, so a changed header format can't slip by unnoticed.
    auto replaced = [&](const std::string& line, const std::string& with) {
        std::string text = good;
        text.replace(text.find(line), line.size(), with);
        return text + "wait 1\n";
    };
    struct Case {
        const char* name;
        // Owns its characters, because replaced() and the concatenations below return temporaries
        // that a plain pointer would outlive.
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.zqr", "", "is not a replay of this game"},
        {"script.zqr", "# A session of zqv\nwait 1\n", "is not a replay of this game"},
        {"level.zqr", replaced("# level 3", "# level 9"), "the header's level \"9\" is not a number from 1 to 6"},
        {"seed.zqr", replaced("# seed 4294967295", "# seed -4"), "the header's seed \"-4\""},
        {"result.zqr", replaced("# result lose", "# result maybe"), "the header's result \"maybe\" is not win, lose or ended"},
        {"nobuild.zqr", replaced("# build " + std::string(buildIdentity()) + "\n", ""), "the header has no build line"},
        {"setting.zqr", replaced("# setting money 120", "# setting money -5"),
         "the header's setting money \"-5\" is out of its range"},
        {"unknown.zqr", replaced("# setting money 120", "# setting gold 5"), "sets \"gold\", which is no setting of this game"},
        {"dump.zqr", good + "wait 1\ndump /tmp/x.json\n", "(\"dump /tmp/x.json\") is not input"},
        {"set.zqr", good + "set money int 99999\n", "is not input; a replay holds only waits and input"},
        {"garbage.zqr", good + "wait 1\nfly 3\n", "its input cannot be read"},
    };
    for (const Case& c : cases) {
        const std::string path = file(c.name, c.text);
        // Fresh for each case, as is error, so a message left by an earlier case can't satisfy the
        // checks.
        ReplayFile replay;
        std::string error;
        EXPECT_FALSE(replay.read(path, error)) << c.name;
        EXPECT_THAT(error, HasSubstr(path + ": ")) << c.name;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.name;
    }
    ReplayFile replay;
    std::string error;
    EXPECT_FALSE(replay.read(dataDir_ + "/missing.zqr", error));
    EXPECT_THAT(error, HasSubstr("missing.zqr: cannot be read"));
}

TEST_F(ReplayFileTest, AnotherBuildsReplayIsReadButNotPlayed) {
    ReplayFile other = sample();
    // Must differ from buildIdentity(), or playableHere() would have no reason to refuse.
    other.build = "0123456789abcdef";
    const std::string path = (std::filesystem::path(dataDir_) / "other.zqr").string();
    std::string error;
    ASSERT_TRUE(other.write(path, error)) << error;
    ReplayFile read;
    // Reading succeeds despite the foreign build; only playableHere() compares builds.
    ASSERT_TRUE(read.read(path, error)) << error;
    EXPECT_FALSE(read.playableHere(path, error));
    EXPECT_THAT(error, HasSubstr(path + ": recorded by another build of the game (0123456789abcdef; this one is " +
                                 buildIdentity() + "), so it would not play the same"));
}

} // namespace
