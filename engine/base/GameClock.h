// The wall clock and the local date as the game reads them, and a steady clock for measuring
// how long work takes (the developer overlay's frame graph), with seams to fix them in tests,
// scripts and replays.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace engine {

class GameClock {
public:
    /// Seconds since the epoch: the real time, or the fixed time when one is set.
    static std::time_t now();
    /// The local calendar time of now().
    static std::tm localNow();
    /// Fixes the local date to `year`-`month`-`day` at noon (month 1-12); later now() calls return it.
    static void setFixedDate(int year, int month, int day);
    /// Fixes now() to `t` exactly.
    static void setFixedTime(std::time_t t);
    /// Back to the real clock (the date and the steady clock).
    static void clearFixed();
    static bool isFixed();
    /// The days of `month` (1-12) in `year`, leap years counted.
    static int daysInMonth(int year, int month);

    /// Microseconds on a steady clock from an arbitrary start: only differences mean anything.
    /// Never feeds game logic.
    static int64_t steadyMicros();
    /// Makes steadyMicros() advance by exactly `stepMicros` at every call, so measured spans are
    /// the same on every run (tests).
    static void setFixedSteadyStep(int64_t stepMicros);

private:
    static std::optional<std::time_t>& fixed();
    static std::optional<int64_t>& fixedStep();
};

} // namespace engine
