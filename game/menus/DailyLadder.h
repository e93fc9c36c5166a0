// The daily reward's calendar and ladder, apart from any screen: whether today's reward is
// offered against the date of the last taking, whether the streak goes on, which rung comes next
// and what each rung grants.
#pragma once

#include "app/SettingsKeys.h"

#include <array>

class DailyLadder {
public:
    static constexpr int kDays = 7;

    /// A calendar date (month 1..12); all zero means never.
    struct Date {
        int year = 0, month = 0, day = 0;
        bool operator==(const Date&) const = default;
        /// Earlier by year, then month, then day.
        bool operator<(const Date& other) const;
        bool isSet() const { return year != 0 && month != 0 && day != 0; }
    };

    /// What the map does with the panel today.
    struct Check {
        bool offer = false;       ///< show the panel
        bool resetStreak = false; ///< "continue" goes back to 0 first
    };

    /// Today against the last taking: never taken, offered; taken today, nothing; the clock set
    /// back before the last taking, nothing and the streak lost; taken yesterday, offered with
    /// the streak kept; taken earlier, offered from day 1.
    static Check check(const Date& lastTaken, const Date& today);
    /// The calendar day before `date` (leap years counted).
    static Date dayBefore(const Date& date);

    /// The rung taken next after `continueDays` rungs in a row: 1..7, and 7 again after the seventh.
    static int nextRung(int continueDays);

    struct Reward {
        IntSetting key;
        int amount;
    };
    /// What rung `day` (1..7) adds to which key.
    static const Reward& reward(int day);
    /// Adds rung `day`'s reward to its key.
    static void grant(int day);

    /// Today's local date through the game clock (scripts and tests fix it).
    static Date today();
    /// The date of the last taking as saved ("year", "month", "day").
    static Date lastTaken();
};
