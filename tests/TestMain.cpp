// The test binaries' main: Google Test plus one rule for every test, a quiet log. A test that
// logs a warning or an error fails unless it declared it with ExpectLogProblems.
#include "ExpectLogProblems.h"

#include <gtest/gtest.h>

namespace {

class QuietLogListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        ExpectLogProblems::expectedInTest() = 0;
        start_ = engine::logProblemCount();
    }
    // Runs before the result printer's OnTestEnd (listeners end in reverse order), so a failure
    // added here is printed with the test and counts in its result.
    void OnTestEnd(const ::testing::TestInfo&) override {
        int unexpected = engine::logProblemCount() - start_ - ExpectLogProblems::expectedInTest();
        if (unexpected > 0) {
            ADD_FAILURE() << "the test logged " << unexpected
                          << " warning(s) or error(s) it does not expect (the [zqv] lines above, or its own log sink); "
                             "declare the ones it provokes with ExpectLogProblems";
        }
    }

private:
    int start_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuietLogListener);
    return RUN_ALL_TESTS();
}
