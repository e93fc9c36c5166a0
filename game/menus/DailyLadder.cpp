/*
 * Works out the daily reward on plain calendar dates and touches the saved settings only to read
 * the last date and to add a gift. today() and lastTaken() supply the two dates that check()
 * compares, and nextRung() turns the streak count into the rung for reward() and grant(). grant()
 * changes just the gift's own key; the taken date and the streak count are not written here.
 */
#include "menus/DailyLadder.h"

#include "base/GameClock.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr std::array<DailyLadder::Reward, DailyLadder::kDays> kRewards{{
    {IntSetting::daZhaoNum, 1},
    {IntSetting::life, 1},
    {IntSetting::money, 3888},
    {IntSetting::daZhaoNum, 2},
    {IntSetting::hudunNum, 2},
    {IntSetting::money, 8888},
    {IntSetting::life, 3},
}};

} // namespace

bool DailyLadder::Date::operator<(const Date& other) const {
    return std::tie(year, month, day) < std::tie(other.year, other.month, other.day);
}

DailyLadder::Date DailyLadder::dayBefore(const Date& date) {
    if (date.day > 1) return {date.year, date.month, date.day - 1};
    if (date.month > 1) return {date.year, date.month - 1, engine::GameClock::daysInMonth(date.year, date.month - 1)};
    return {date.year - 1, 12, 31};
}

DailyLadder::Check DailyLadder::check(const Date& lastTaken, const Date& today) {
    if (!lastTaken.isSet()) return {true, false};
    if (today < lastTaken) return {false, true};
    if (today == lastTaken) return {false, false};
    // With 2024-03-01 as today, dayBefore() gives 2024-02-29: a taking on that day keeps the
    // streak, one on 02-28 resets it.
    return {true, !(dayBefore(today) == lastTaken)};
}

int DailyLadder::nextRung(int continueDays) {
    return std::clamp(continueDays + 1, 1, kDays);
}

const DailyLadder::Reward& DailyLadder::reward(int day) {
    return kRewards[size_t(std::clamp(day, 1, kDays) - 1)];
}

void DailyLadder::grant(int day) {
    const Reward& gift = reward(day);
    setSetting(gift.key, getSetting(gift.key) + gift.amount);
}

DailyLadder::Date DailyLadder::today() {
    std::tm now = engine::GameClock::localNow();
    return {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday};
}

DailyLadder::Date DailyLadder::lastTaken() {
    return {getSetting(IntSetting::year), getSetting(IntSetting::month), getSetting(IntSetting::day)};
}
