// A test fails when it logs a warning or an error it did not ask for (the listener in
// TestMain.cpp compares logProblemCount() before and after every test). A test that provokes
// one says so with an ExpectLogProblems for the statements that log it:
//
//     ExpectLogProblems expected;          // at least one warning or error from here on
//     ExpectLogProblems expected(2);       // exactly two
//
// The problems logged while the object lives are the test's, and the object fails the test when
// fewer (or, with a count, other than that many) were logged, so a declaration cannot outlive
// the fault it was written for. Problems logged by a loader thread count when they are logged:
// wait for the loader inside the expectation's scope. A log sink a test installs does not change
// the count.
#pragma once

#include "base/Log.h"

#include <gtest/gtest.h>

#include <atomic>

class ExpectLogProblems {
public:
    /// At least one problem is expected.
    ExpectLogProblems() : ExpectLogProblems(-1) {}
    /// Exactly `count` problems are expected.
    explicit ExpectLogProblems(int count) : wanted_(count), start_(engine::logProblemCount()) { ++depth(); }
    ExpectLogProblems(const ExpectLogProblems&) = delete;
    ExpectLogProblems& operator=(const ExpectLogProblems&) = delete;
    ~ExpectLogProblems() {
        int logged = count();
        // An expectation inside another one: the outer one accounts for the problems.
        if (--depth() == 0) expectedInTest() += logged;
        if (wanted_ < 0) {
            EXPECT_GE(logged, 1) << "an expected warning or error was not logged";
        } else {
            EXPECT_EQ(logged, wanted_) << "warnings and errors logged where " << wanted_ << " were expected";
        }
    }

    /// Problems logged since this object was made.
    int count() const { return engine::logProblemCount() - start_; }

    /// Problems the running test declared so far; the listener resets it for every test.
    static std::atomic<int>& expectedInTest() {
        static std::atomic<int> expected{0};
        return expected;
    }

private:
    static int& depth() {
        static int open = 0;
        return open;
    }

    int wanted_;
    int start_;
};
