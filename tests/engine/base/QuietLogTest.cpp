// The rule every test runs under: a warning or an error it does not declare fails it, and a
// declaration fails it when the problem it names is not logged.
#include "ExpectLogProblems.h"

#include "base/Log.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

TEST(QuietLog, DeclaredProblemsPassAndMissingOnesFail) {
    {
        ExpectLogProblems expected(2);
        logWarning("first declared problem");
        logError("second declared problem");
        EXPECT_EQ(expected.count(), 2);
    }
    EXPECT_NONFATAL_FAILURE({ ExpectLogProblems expected; }, "an expected warning or error was not logged");
    EXPECT_NONFATAL_FAILURE(
        {
            ExpectLogProblems expected(1);
            logWarning("one problem");
            logWarning("one too many");
        },
        "where 1 were expected");
    // Nested: the inner one checks its own statements, the outer one accounts for all of them.
    ExpectLogProblems outer(2);
    logWarning("outer");
    {
        ExpectLogProblems inner(1);
        logInfo("not a problem");
        logError("inner");
    }
}

// Run only by the test below, in a child process: it logs what it does not declare.
TEST(QuietLog, DISABLED_LogsAnUndeclaredWarning) {
    logWarning("an undeclared warning");
}

TEST(QuietLog, AnUndeclaredProblemFailsTheTestThatLoggedIt) {
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    ASSERT_FALSE(error) << error.message();
    const std::string command =
        "'" + self + "' --gtest_also_run_disabled_tests --gtest_filter=QuietLog.DISABLED_LogsAnUndeclaredWarning 2>&1";
    std::FILE* child = popen(command.c_str(), "r");
    ASSERT_TRUE(child);
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t got = std::fread(buffer.data(), 1, buffer.size(), child)) output.append(buffer.data(), got);
    int status = pclose(child);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("[  FAILED  ] QuietLog.DISABLED_LogsAnUndeclaredWarning"), std::string::npos) << output;
    EXPECT_NE(output.find("logged 1 warning(s) or error(s) it does not expect"), std::string::npos) << output;
}

} // namespace
