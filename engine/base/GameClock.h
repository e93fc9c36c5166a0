// The wall clock and the local date as the game reads them, with a seam to fix both in tests,
// scripts and replays.
#pragma once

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
    /// Back to the real clock.
    static void clearFixed();
    static bool isFixed();

private:
    static std::optional<std::time_t>& fixed();
};

} // namespace engine
