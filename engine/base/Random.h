// The seam over the game's random numbers: two streams, seeded together.
//
// The game stream is the C library's lrand48/srand48, which the game's logic draws from (enemy
// placement, drops, attack choices). The cosmetic stream is a generator of its own for what only
// shows or sounds (particles, shake jitter, the choice among explosion sounds), so tuning an effect
// never moves the game stream and a recorded battle replays the same. Both are seeded by
// seedRandom(): the game stream with the seed, the cosmetic stream with a fixed derivation of it.
//
// The battle seeds through seedRandom(); a test or script can force every later seed to one value
// (so a battle seeded from the clock plays the same every run) and observe the seeds used.
#pragma once

#include <functional>
#include <optional>

namespace engine {

class Random {
public:
    /// Seeds both streams with `seed`, or with the forced seed when one is set; returns the seed
    /// used and reports it to the observer.
    static long seedRandom(long seed);
    /// Seeds both streams with exactly `seed` and reports nothing (a script's own seed step).
    static void seedStreams(long seed);
    /// Every later seedRandom uses `seed` instead of its argument; nullopt ends that.
    static void forceSeed(std::optional<long> seed);
    static std::optional<long> forcedSeed();
    /// Called with each seed actually used (recording of sessions).
    static void setSeedObserver(std::function<void(long)> observer);
    /// The game stream: lrand48(), a number in [0, 2^31).
    static long next();
    /// The cosmetic stream: a number in [0, 2^31), as lrand48 makes them, from its own state.
    static long cosmetic();
    /// The cosmetic stream as a float in [0, 1): cosmetic() / 2^31.
    static float cosmeticUnit();

private:
    static std::optional<long>& forced();
    static std::function<void(long)>& observer();
};

} // namespace engine
