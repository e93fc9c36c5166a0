// The seam over the C library's lrand48/srand48, which the game uses as its random source.
//
// The game seeds through seedRandom(); a test or script can force every later seed to one value
// (so a battle seeded from the clock plays the same every run) and observe the seeds used.
#pragma once

#include <functional>
#include <optional>

namespace engine {

class Random {
public:
    /// srand48(seed), or srand48 of the forced seed when one is set; returns the seed used.
    static long seedRandom(long seed);
    /// Every later seedRandom uses `seed` instead of its argument; nullopt ends that.
    static void forceSeed(std::optional<long> seed);
    static std::optional<long> forcedSeed();
    /// Called with each seed actually used (recording of sessions).
    static void setSeedObserver(std::function<void(long)> observer);
    /// lrand48().
    static long next();

private:
    static std::optional<long>& forced();
    static std::function<void(long)>& observer();
};

} // namespace engine
