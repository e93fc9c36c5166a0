// The command line through the real parser: what is accepted, and the message for what is not.
#include "platform/RunOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::HasSubstr;

// Builds the argument vector the way main receives it. The strings are taken by value so that each
// has writable storage for a char*, and argv points into them; adding to args after the loop would
// leave those pointers dangling.
std::optional<RunOptions> parseArgs(std::vector<std::string> args, std::string& error) {
    // The program name takes slot 0, so a case such as {"--boss"} reaches the parser with a count
    // of 2.
    args.insert(args.begin(), "zqv");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    // No null pointer follows the last argument here, so the count is the only thing that marks
    // the end.
    return RunOptions::parse(int(argv.size()), argv.data(), error);
}

// The message is matched as a substring, so a row may give the full text or just the part that
// matters.
struct RefusedCase {
    std::vector<std::string> args;
    const char* message;
};

TEST(RunOptions, BadValuesAreRefusedWithTheirReason) {
    // Numbers sit just outside the limits or where a careless conversion would hide them.
    // 4294967297 is 2^32 + 1 and would become the valid level 1 if cut to 32 bits;
    // 99999999999999999999 does not even fit 64 bits.
    const RefusedCase cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        {{"--assets", ""}, "--assets needs a value, not an empty one"},
        {{"--screenshot", ""}, "--screenshot needs a value, not an empty one"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--window-scale", "nan"}, "--window-scale: \"nan\" is not a factor from 0.1 to 8"},
        {{"--window-scale", "1e-30"}, "\"1e-30\" is not a factor from 0.1 to 8"},
        {{"--window-scale", "0"}, "\"0\" is not a factor from 0.1 to 8"},
        {{"--window-scale", "inf"}, "\"inf\" is not a factor"},
        {{"--window-scale", "8.5"}, "\"8.5\" is not a factor"},
        {{"--window-scale", ""}, "\"\" is not a factor"},
        {{"--window-scale", "2x"}, "\"2x\" is not a factor"},
        {{"--level", "4294967297", "--character", "1"}, "--level: \"4294967297\" is out of range (1 to 6)"},
        {{"--level", "7", "--character", "1"}, "--level: \"7\" is out of range (1 to 6)"},
        {{"--level", "two", "--character", "1"}, "--level: \"two\" is not a whole number"},
        {{"--level", "", "--character", "1"}, "--level: \"\" is not a whole number"},
        {{"--level", "2", "--character", "0"}, "--character: \"0\" is out of range (1 to 4)"},
        {{"--level", "2"}, "--level and --character go together"},
        {{"--frames", "-1"}, "--frames: \"-1\" is out of range (0 or more)"},
        {{"--frames", "99999999999999999999"}, "is out of range (0 or more)"},
        {{"--seed", "-1"}, "--seed: \"-1\" is out of range (0 to 4294967295)"},
        {{"--seed", "4294967296"}, "is out of range (0 to 4294967295)"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs --frames N"},
        {{"--coin-stage"}, "--coin-stage needs --level and --character"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--step", "3"}, "--step needs --level and --character"},
        {{"--boss"}, "--boss needs --level and --character"},
        {{"--level", "1", "--character", "1", "--step", "0"}, "--step: \"0\" is out of range (1 to 99)"},
        {{"--level", "1", "--character", "1", "--step", "3", "--boss"},
         "--step and --boss (practice from the boss) do not go together"},
        {{"--level", "1", "--character", "1", "--step", "3", "--coin-stage"}, "practice (--step, --boss) cannot be combined"},
    };
    for (const RefusedCase& c : cases) {
        // A fresh string for each row keeps the message of one row from satisfying the next.
        std::string error;
        EXPECT_FALSE(parseArgs(c.args, error).has_value()) << c.message;
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

TEST(RunOptions, GoodValuesAreKept) {
    std::string error;
    // The seed is an optional, so 0 has to arrive as a present value and not be taken for "no seed
    // given".
    auto seedZero = parseArgs({"--seed", "0"}, error);
    ASSERT_TRUE(seedZero) << error;
    ASSERT_TRUE(seedZero->seed.has_value()) << "seed 0 is a seed like any other";
    EXPECT_EQ(*seedZero->seed, 0);

    // The numbers sit on the inclusive ends of their ranges: frames 0, scale 0.1, level 6,
    // character 4 and seed 2^32 - 1. A limit tested with the wrong comparison would refuse one of
    // them.
    auto full = parseArgs({"--headless", "--frames", "0", "--screenshot", "a.png", "--window-scale", "0.1", "--level", "6",
                           "--character", "4", "--seed", "4294967295", "--data-dir", "d", "--assets", "a"},
                          error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->frames, 0);
    EXPECT_FLOAT_EQ(full->windowScale, 0.1f);
    EXPECT_EQ(full->level, 6);
    EXPECT_EQ(full->character, 4);
    // This value does not fit a signed 32-bit int; kept in one it would read back as -1.
    EXPECT_EQ(*full->seed, 4294967295L);
    EXPECT_EQ(full->dataDir, "d");
    EXPECT_FALSE(full->coinStage);
    auto coin = parseArgs({"--level", "3", "--character", "2", "--coin-stage"}, error);
    ASSERT_TRUE(coin) << error;
    EXPECT_TRUE(coin->coinStage);
    // Practice: from a step, or from the level's boss with --boss and no number (a number still
    // names the boss fight to start).
    auto step = parseArgs({"--level", "3", "--character", "2", "--step", "14"}, error);
    ASSERT_TRUE(step) << error;
    EXPECT_EQ(step->step, 14);
    EXPECT_FALSE(step->practiceBoss);
    // An option follows --boss directly, so the parser must see that --mute is not the boss number
    // and still act on it.
    auto boss = parseArgs({"--level", "3", "--character", "2", "--boss", "--mute"}, error);
    ASSERT_TRUE(boss) << error;
    EXPECT_TRUE(boss->practiceBoss);
    // The two fields exclude each other: a bare --boss sets practiceBoss and leaves boss at 0,
    // while "--boss 5" sets boss to 5 and leaves practiceBoss false.
    EXPECT_EQ(boss->boss, 0);
    EXPECT_TRUE(boss->mute);
    auto fight = parseArgs({"--level", "3", "--character", "2", "--boss", "5"}, error);
    ASSERT_TRUE(fight) << error;
    EXPECT_EQ(fight->boss, 5);
    EXPECT_FALSE(fight->practiceBoss);

    // Headless runs that end by themselves may take their screenshot at the end.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--script", "s.zqs", "--screenshot", "a.png"},
          std::vector<std::string>{"--demo", "--screenshot", "a.png"}, std::vector<std::string>{"--screenshot", "a.png"}}) {
        // None of these argument lists has --frames. The refused case above differs from them in
        // being headless with neither a script nor a demo, so nothing would end the run.
        EXPECT_TRUE(parseArgs(args, error).has_value()) << error;
    }
}

} // namespace
} // namespace engine
