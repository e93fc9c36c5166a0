// The daily reward on the level map: the date check across month, year and leap-day boundaries,
// a skipped day, the clock set back, the same day twice, the seven-day ladder and what each claim
// saves, and the map's buttons while the panel is open.
#include "MenuFixture.h"

#include "base/GameClock.h"
#include "menus/DailyLadder.h"
#include "menus/ReceivingDaily.h"
#include "menus/SeclectPassScene.h"
#include "scene/Sprite.h"

#include <map>
#include <ostream>
#include <string>

using namespace gametest;
using Date = DailyLadder::Date;

namespace {

/// The keys a reward may add to, with the values they start each test with.
const std::map<std::string, int> kStock = {{"money", 100}, {"life", 2}, {"daZhaoNum", 1}, {"hudunNum", 1}};

class ReceivingDailyTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        settings().setBool("isGuide", true);
        Global::instance()->loadCount = 3;
        for (const auto& [key, value] : kStock) settings().setInt(key, value);
    }
    static void saveLastTaken(const Date& date, int streak) {
        settings().setInt("year", date.year);
        settings().setInt("month", date.month);
        settings().setInt("day", date.day);
        settings().setInt("continue", streak);
    }
    static Date savedDate() { return {settings().getInt("year"), settings().getInt("month"), settings().getInt("day")}; }
    /// Opens the level map on `today`; its daily panel (null when the map made none).
    static ReceivingDaily* openMapOn(const Date& today) {
        engine::GameClock::setFixedDate(today.year, today.month, today.day);
        run(SeclectPassScene::scene());
        ReceivingDaily* daily = Global::instance()->dailyLayer.get();
        SeclectPassScene* map = layer<SeclectPassScene>();
        return daily && map && daily->getParent() == map ? daily : nullptr;
    }
    /// Opens the map on `today` and claims the reward; the rung granted (0 when none was offered).
    int claimOn(const Date& today) {
        ReceivingDaily* daily = openMapOn(today);
        if (!daily || !daily->claimable()) return 0;
        int rung = daily->dayIndex();
        EXPECT_TRUE(tap(ReceivingDaily::kClaimButton));
        EXPECT_TRUE(daily->claimed());
        return rung;
    }
    /// Every stock key against its start value plus `added` (key → amount).
    static void expectStockAdded(const std::map<std::string, int>& added) {
        for (const auto& [key, value] : kStock) {
            auto extra = added.find(key);
            EXPECT_EQ(settings().getInt(key), value + (extra == added.end() ? 0 : extra->second)) << key;
        }
    }
    static bool mapButtonsTakeTouches() {
        bool all = true, none = true;
        for (const char* name : {"Button_pass1", "Button_pass2", "Button_shengji", "Button_play"}) {
            bool on = widget(name) && widget(name)->isTouchEnabled();
            all = all && on;
            none = none && !on;
        }
        EXPECT_TRUE(all || none) << "the map's buttons are switched together";
        return all;
    }
};

struct DateCase {
    const char* name;
    Date lastTaken;
    int streak;
    Date today;
    bool offered;
    int rung;        ///< the rung offered and granted (when offered)
    int streakAfter; ///< "continue" after the visit (and the claim, when offered)
};

const DateCase kDateCases[] = {
    {"FirstEver", {0, 0, 0}, 0, {2026, 5, 4}, true, 1, 1},
    {"NextDay", {2026, 5, 3}, 2, {2026, 5, 4}, true, 3, 3},
    {"March31ToApril1", {2026, 3, 31}, 3, {2026, 4, 1}, true, 4, 4},
    {"April30ToMay1", {2026, 4, 30}, 1, {2026, 5, 1}, true, 2, 2},
    {"December31ToJanuary1", {2025, 12, 31}, 4, {2026, 1, 1}, true, 5, 5},
    {"February28ToMarch1", {2026, 2, 28}, 5, {2026, 3, 1}, true, 6, 6},
    {"February28To29InALeapYear", {2028, 2, 28}, 2, {2028, 2, 29}, true, 3, 3},
    {"February29ToMarch1", {2028, 2, 29}, 3, {2028, 3, 1}, true, 4, 4},
    // 29 February was missed: the streak starts again.
    {"February28ToMarch1InALeapYear", {2028, 2, 28}, 3, {2028, 3, 1}, true, 1, 1},
    {"February28ToMarch1In2100", {2100, 2, 28}, 3, {2100, 3, 1}, true, 4, 4},
    {"February28ToMarch1In2000", {2000, 2, 28}, 3, {2000, 3, 1}, true, 1, 1},
    // 31 March was missed.
    {"March30ToApril1", {2026, 3, 30}, 3, {2026, 4, 1}, true, 1, 1},
    {"SkippedDay", {2026, 5, 2}, 5, {2026, 5, 4}, true, 1, 1},
    {"SkippedYear", {2025, 5, 3}, 5, {2026, 5, 4}, true, 1, 1},
    {"SameDay", {2026, 5, 4}, 4, {2026, 5, 4}, false, 0, 4},
    {"ClockBackADay", {2026, 5, 4}, 4, {2026, 5, 3}, false, 0, 0},
    {"ClockBackIntoLastYear", {2026, 1, 1}, 4, {2025, 12, 31}, false, 0, 0},
    {"ClockBackAYearWithALaterMonth", {2026, 3, 10}, 2, {2025, 11, 20}, false, 0, 0},
    {"AfterDaySeven", {2026, 5, 3}, 7, {2026, 5, 4}, true, 7, 7},
    {"DaySeven", {2026, 5, 3}, 6, {2026, 5, 4}, true, 7, 7},
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class ReceivingDailyDates : public ReceivingDailyTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(ReceivingDailyDates, OfferTheRungAndSaveTheClaim) {
    const DateCase& c = GetParam();
    saveLastTaken(c.lastTaken, c.streak);
    ReceivingDaily* daily = openMapOn(c.today);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->claimable(), c.offered);
    EXPECT_EQ(daily->isVisible(), c.offered);
    EXPECT_EQ(mapButtonsTakeTouches(), !c.offered);
    if (!c.offered) {
        EXPECT_EQ(settings().getInt("continue"), c.streakAfter);
        EXPECT_EQ(savedDate(), c.lastTaken); // nothing taken, nothing moved
        expectStockAdded({});
        return;
    }
    EXPECT_EQ(daily->dayIndex(), c.rung);
    // The highlight sits 15 points above the day to be taken.
    ASSERT_NE(daily->highlight(), nullptr);
    ASSERT_NE(daily->dayPicture(c.rung), nullptr);
    EXPECT_FLOAT_EQ(daily->highlight()->getPositionX(), daily->dayPicture(c.rung)->getPositionX());
    EXPECT_FLOAT_EQ(daily->highlight()->getPositionY(), daily->dayPicture(c.rung)->getPositionY() + 15);
    ASSERT_TRUE(tap(ReceivingDaily::kClaimButton));
    EXPECT_TRUE(daily->claimed());
    EXPECT_FALSE(daily->isVisible());
    EXPECT_TRUE(mapButtonsTakeTouches());
    EXPECT_EQ(settings().getInt("continue"), c.streakAfter);
    EXPECT_EQ(savedDate(), c.today);
    const DailyLadder::Reward& reward = DailyLadder::reward(c.rung);
    expectStockAdded({{settingsKey(reward.key).name, reward.amount}});
}

INSTANTIATE_TEST_SUITE_P(Calendar, ReceivingDailyDates, ::testing::ValuesIn(kDateCases),
                         [](const ::testing::TestParamInfo<DateCase>& param) { return std::string(param.param.name); });

TEST_F(ReceivingDailyTest, SevenDaysInARowWalkTheLadderAndTheEighthGivesDaySevenAgain) {
    // Across the end of February and of March, one claim a day.
    const Date days[] = {{2026, 2, 26}, {2026, 2, 27}, {2026, 2, 28}, {2026, 3, 1},
                         {2026, 3, 2},  {2026, 3, 3},  {2026, 3, 4},  {2026, 3, 5}};
    const int rungs[] = {1, 2, 3, 4, 5, 6, 7, 7};
    for (size_t i = 0; i < std::size(days); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(claimOn(days[i]), rungs[i]);
        EXPECT_EQ(settings().getInt("continue"), rungs[i]);
    }
    // Bombs 1 + 2, lives 1 + 3 + 3, coins 3888 + 8888, shields 2.
    expectStockAdded({{"daZhaoNum", 3}, {"life", 7}, {"money", 12776}, {"hudunNum", 2}});
    EXPECT_EQ(savedDate(), (Date{2026, 3, 5}));
}

TEST_F(ReceivingDailyTest, TheSameDayTwiceGivesOneReward) {
    saveLastTaken({2026, 6, 9}, 1);
    EXPECT_EQ(claimOn({2026, 6, 10}), 2);
    ReceivingDaily* again = openMapOn({2026, 6, 10});
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(again->claimable());
    EXPECT_TRUE(mapButtonsTakeTouches());
    expectStockAdded({{"life", 1}});
    DumpValue dump = menuDump();
    const DumpValue* panel = dump.find("daily");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->find("shown")->asBool());
    EXPECT_FALSE(panel->find("claimable")->asBool());
    EXPECT_FALSE(panel->find("claimed")->asBool());
}

TEST_F(ReceivingDailyTest, AClockSetBackNeverGivesASecondRewardThatDay) {
    saveLastTaken({2026, 6, 9}, 3);
    EXPECT_EQ(claimOn({2026, 6, 10}), 4);
    // Back a day, and forward again to the day already taken: no panel, the streak lost.
    EXPECT_EQ(claimOn({2026, 6, 9}), 0);
    EXPECT_EQ(settings().getInt("continue"), 0);
    EXPECT_EQ(claimOn({2026, 6, 10}), 0);
    expectStockAdded({{"daZhaoNum", 2}});
    // The next day starts the ladder again.
    EXPECT_EQ(claimOn({2026, 6, 11}), 1);
    EXPECT_EQ(savedDate(), (Date{2026, 6, 11}));
}

TEST_F(ReceivingDailyTest, AClockSetBackWhileThePanelIsOpenGrantsNothing) {
    saveLastTaken({2026, 6, 9}, 2);
    ReceivingDaily* daily = openMapOn({2026, 6, 10});
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(daily->claimable());
    engine::GameClock::setFixedDate(2026, 6, 9);
    ASSERT_TRUE(tap(ReceivingDaily::kClaimButton));
    EXPECT_FALSE(daily->claimed());
    EXPECT_FALSE(daily->isVisible());
    EXPECT_TRUE(mapButtonsTakeTouches());
    expectStockAdded({});
    EXPECT_EQ(savedDate(), (Date{2026, 6, 9}));
}

TEST_F(ReceivingDailyTest, WhileThePanelIsOpenTheMapsButtonsTakeNoTouches) {
    ReceivingDaily* daily = openMapOn({2026, 7, 1});
    ASSERT_NE(daily, nullptr);
    SeclectPassScene* map = layer<SeclectPassScene>();
    EXPECT_FALSE(mapButtonsTakeTouches());
    ASSERT_TRUE(tap("Button_play"));
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
    EXPECT_FALSE(engine::Director::instance().getNextScene());
    DumpValue dump = menuDump();
    ASSERT_NE(dump.find("daily"), nullptr);
    EXPECT_TRUE(dump.find("daily")->find("claimable")->asBool());
    EXPECT_EQ(dump.find("daily")->find("dayIndex")->asInt(), 1);
    // The claim shows the new coins at once.
    ASSERT_TRUE(tap(ReceivingDaily::kClaimButton));
    EXPECT_TRUE(mapButtonsTakeTouches());
    EXPECT_EQ(map->selectedLevel(), 1);
    EXPECT_TRUE(menuDump().find("daily")->find("claimed")->asBool());
    EXPECT_EQ(audio_->timesPlayed("sound/button.mp3"), 1);
}

TEST_F(ReceivingDailyTest, TheMoneyRungsShowOnTheMapsCoinLabel) {
    saveLastTaken({2026, 7, 1}, 2);
    ASSERT_EQ(claimOn({2026, 7, 2}), 3);
    EXPECT_EQ(menuDump().find("money")->asString(), "003988");
}

TEST_F(ReceivingDailyTest, TheTutorialsMapHasNoPanel) {
    settings().setBool("isGuide", false);
    engine::GameClock::setFixedDate(2026, 7, 1);
    run(SeclectPassScene::scene());
    EXPECT_EQ(Global::instance()->dailyLayer.get(), nullptr);
    ASSERT_NE(menuDump().find("daily"), nullptr);
    EXPECT_EQ(menuDump().find("daily")->type(), DumpValue::Type::Null);
    EXPECT_FALSE(settings().has("continue"));
}

} // namespace
