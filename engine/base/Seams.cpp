// GameClock and Random.
#include "base/GameClock.h"
#include "base/Random.h"

#include <cstdlib>

namespace engine {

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

void GameClock::setFixedDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    fixed() = std::mktime(&tm);
}

void GameClock::setFixedTime(std::time_t t) { fixed() = t; }
void GameClock::clearFixed() { fixed().reset(); }
bool GameClock::isFixed() { return fixed().has_value(); }

std::optional<long>& Random::forced() {
    static std::optional<long> value;
    return value;
}

std::function<void(long)>& Random::observer() {
    static std::function<void(long)> fn;
    return fn;
}

long Random::seedRandom(long seed) {
    long used = forced() ? *forced() : seed;
    srand48(used);
    if (observer()) observer()(used);
    return used;
}

void Random::forceSeed(std::optional<long> seed) { forced() = seed; }
std::optional<long> Random::forcedSeed() { return forced(); }
void Random::setSeedObserver(std::function<void(long)> fn) { observer() = std::move(fn); }
long Random::next() { return lrand48(); }

} // namespace engine
