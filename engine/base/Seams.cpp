// GameClock and Random.
#include "base/GameClock.h"
#include "base/Random.h"

#include <chrono>
#include <cstdlib>

namespace engine {
namespace {

// The cosmetic stream's 48-bit state, in the layout nrand48 takes. seedStreams() sets it as srand48
// would for the seed with these bits flipped, so the two streams never run in step.
constexpr unsigned long kCosmeticSalt = 0x5A3C96E1UL;

// These values equal what seedStreams(0x1234ABCD) stores, so cosmetic() has a valid state before
// any seeding.
unsigned short cosmeticState[3] = {0x330E, 0xABCD ^ 0x96E1, 0x1234 ^ 0x5A3C};

} // namespace

// An empty value means the real clock. The function-local static is built on first use, so it also
// works when called from another file's static initialiser.
std::optional<std::time_t>& GameClock::fixed() {
    static std::optional<std::time_t> value;
    return value;
}

std::time_t GameClock::now() { return fixed() ? *fixed() : std::time(nullptr); }

std::tm GameClock::localNow() {
    std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// month runs from 1 to 12, because it indexes the table directly. February has 29 days in 2000 and
// 2024, but 28 in 1900.
int GameClock::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void GameClock::setFixedDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Noon keeps clear of the night hours that a daylight-saving change usually skips or repeats,
    // and the -1 below lets mktime decide whether summer time applies on that date.
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    fixed() = std::mktime(&tm);
}

void GameClock::setFixedTime(std::time_t t) { fixed() = t; }
void GameClock::clearFixed() {
    fixed().reset();
    fixedStep().reset();
}

std::optional<int64_t>& GameClock::fixedStep() {
    static std::optional<int64_t> value;
    return value;
}

int64_t GameClock::steadyMicros() {
    if (fixedStep()) {
        static int64_t ticks = 0;
        // Time moves by one step per call, not per frame: with a step of 16000 the first two calls
        // return 16000 and 32000. The count is kept when the step is cleared or changed.
        return ticks += *fixedStep();
    }
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void GameClock::setFixedSteadyStep(int64_t stepMicros) { fixedStep() = stepMicros; }
bool GameClock::isFixed() { return fixed().has_value(); }

std::optional<long>& Random::forced() {
    static std::optional<long> value;
    return value;
}

std::function<void(long)>& Random::observer() {
    static std::function<void(long)> fn;
    return fn;
}

// A forced seed wins over the caller's. The observer is told the seed really used, after both
// streams are set, so recording that number is enough to repeat the run.
long Random::seedRandom(long seed) {
    long used = forced() ? *forced() : seed;
    seedStreams(used);
    if (observer()) observer()(used);
    return used;
}

void Random::seedStreams(long seed) {
    srand48(seed);
    const unsigned long bits = static_cast<unsigned long>(seed) ^ kCosmeticSalt;
    cosmeticState[0] = 0x330E;
    // srand48 fills its state the same way, from the low 32 bits of the seed. Seed 0 gives 0x96E1
    // here and 0x5A3C in the next word.
    cosmeticState[1] = static_cast<unsigned short>(bits & 0xFFFF);
    cosmeticState[2] = static_cast<unsigned short>((bits >> 16) & 0xFFFF);
}

void Random::forceSeed(std::optional<long> seed) { forced() = seed; }
std::optional<long> Random::forcedSeed() { return forced(); }
void Random::setSeedObserver(std::function<void(long)> fn) { observer() = std::move(fn); }
long Random::next() { return lrand48(); }
long Random::cosmetic() {
    // nrand48 advances only the array it is given, so cosmetic draws do not shift the sequence
    // that next() returns.
    return nrand48(cosmeticState);
}
float Random::cosmeticUnit() {
    return static_cast<float>(static_cast<double>(cosmetic()) / 2147483648.0);
}

} // namespace engine
