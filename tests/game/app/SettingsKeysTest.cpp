// Saved values outside the game's ranges: each is reported once, naming the key and the value,
// and the battle uses the nearest valid value or the default, never the stored one.
#include "ExpectLogProblems.h"
#include "game/field/BattleFixture.h"

#include "app/SettingsKeys.h"
#include "base/Log.h"
#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using gametest::BattleTest;

namespace {

class SettingsRangeTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        setLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) problems_.emplace_back(text);
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        BattleTest::TearDown();
    }
    std::vector<std::string> problems_;
};

// What the battle does with a value: read after a real battle start of level 1 with ML (unless
// the case chooses another), some of them after the part of the battle that uses them ran.
struct StoredCase {
    const char* key;
    long long stored;
    int used;
    std::function<int(MainScene&)> observe;
};

void stepSecond() {
    for (int frame = 0; frame < 60; ++frame) Director::instance().mainLoop();
}

int shieldSecondsLeft(MainScene& scene) {
    // The shield put on at the start lasts 5 × "hudunLevel" + 10 s: count the seconds it stays.
    int seconds = 0;
    while (scene.mainRole->hasShield && seconds < 100) {
        stepSecond();
        ++seconds;
    }
    return seconds;
}

int rageSeconds(MainScene& scene) {
    // Rage lasts "diaolvLevel" + 4 s.
    scene.mainRole->baoZou();
    int seconds = 0;
    while (scene.mainRole->firePeriod < scene.mainRole->savedFirePeriod && seconds < 100) {
        stepSecond();
        ++seconds;
    }
    return seconds;
}

int bombFrames(MainScene& scene) {
    scene.useDaZhao();
    return scene.bombDuration;
}

const StoredCase kCases[] = {
    {"money", -50, 0, [](MainScene& s) { return s.money; }},
    {"money", INT_MAX, kMaxMoney, [](MainScene& s) { return s.money; }},
    {"life", 0, 1, [](MainScene& s) { return s.mainRole->lives; }},
    {"life", -7, 1, [](MainScene& s) { return s.mainRole->lives; }},
    {"life", 1'000'000'000, kMaxStock, [](MainScene& s) { return s.mainRole->lives; }},
    {"selectPassIndex", 7, 1, [](MainScene& s) { return s.passIndex; }},
    {"selectPassIndex", -2147483648LL, 1, [](MainScene& s) { return s.passIndex; }},
    {"bearIndex", 0, 1, [](MainScene& s) { return s.bearIndex; }},
    {"bearIndex", 5, 1, [](MainScene& s) { return s.bearIndex; }},
    {"daZhaoNum", -1, 0, [](MainScene& s) { return s.bombCount; }},
    {"daZhaoNum", INT_MAX, kMaxStock, [](MainScene& s) { return s.bombCount; }},
    {"hudunNum", -3, 0, [](MainScene& s) { return int(s.mainRole->hasShield); }},
    {"weiliLevel", 12, 9, [](MainScene& s) { return s.mainRole->firePowerLevel; }},
    {"weiliLevel", -1, 0, [](MainScene& s) { return s.mainRole->fireLevel(); }},
    {"hudunLevel", 1'000'000'000, 5 * 5 + 10, shieldSecondsLeft},
    {"hudunLevel", -1'000'000'000, 10, shieldSecondsLeft},
    {"bishaLevel", 100'000'000, 30 * 5 + 120, bombFrames},
    {"bishaLevel", INT_MIN, 120, bombFrames},
    {"diaolvLevel", INT_MAX, 5 + 4, rageSeconds},
    {"diaolvLevel", -5, 4, rageSeconds},
};

TEST_F(SettingsRangeTest, AStoredValueOutOfRangeIsReportedOnceAndTheBattleUsesAValidOne) {
    for (const StoredCase& c : kCases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        ExpectLogProblems expected(1);
        settings().close();
        std::string dir = dataDir_ + "/" + c.key + std::to_string(c.stored);
        ASSERT_EQ(settings().open(dir).status, SettingsStore::OpenStatus::Ok);
        writeStartSettings(settings());
        problems_.clear();
        // battle() writes the level and the character: the bad ones go in after it, as the store
        // would hold them, and the battle starts again.
        MainScene* scene = battle(1, 1);
        ASSERT_NE(scene, nullptr);
        settings().setInt("hudunNum", 1); // the first start's shield, which that battle put on
        settings().setInt(c.key, int(c.stored));
        Director::instance().replaceScene(MainScene::scene());
        if (MainScene* next = mainS.get()) next->playWithoutScript();
        step(1);
        scene = mainS.get();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->mainRole, nullptr);
        EXPECT_EQ(c.observe(*scene), c.used);
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_EQ(problems_[0], std::string("settings: \"") + c.key + "\" holds " + std::to_string(c.stored) + ", outside " +
                                    std::to_string(findSettingsKey(c.key)->min) + ".." +
                                    std::to_string(findSettingsKey(c.key)->max) + "; the game uses " +
                                    std::to_string(readSetting(*findSettingsKey(c.key))));
        Director::instance().reset();
    }
}

// Values in range and keys never written are used as they are, without a word.
TEST_F(SettingsRangeTest, ValuesInRangeAndKeysNeverWrittenAreQuiet) {
    settings().setInt("hudunLevel", 5);
    settings().setInt("weiliLevel", 9);
    settings().setInt("money", kMaxMoney);
    EXPECT_EQ(getSetting(IntSetting::hudunLevel), 5);
    EXPECT_EQ(getSetting(IntSetting::weiliLevel), 9);
    EXPECT_EQ(getSetting(IntSetting::money), kMaxMoney);
    EXPECT_EQ(getSetting(IntSetting::continueDays), 0); // never written: 0, in range
    settings().close();
    ASSERT_EQ(settings().open(dataDir_ + "/fresh").status, SettingsStore::OpenStatus::Ok);
    EXPECT_EQ(getSetting(IntSetting::life), 1);            // never written, 0 is no valid life
    EXPECT_EQ(getSetting(IntSetting::selectPassIndex), 1); // nor a level
    EXPECT_FALSE(getSetting(BoolSetting::isInit));
    EXPECT_TRUE(problems_.empty());
}

// The game's own writes stay in range, so adding coins to a full purse saturates.
TEST_F(SettingsRangeTest, WritesAreKeptInRange) {
    setSetting(IntSetting::money, INT_MAX);
    EXPECT_EQ(settings().getInt("money"), kMaxMoney);
    setSetting(IntSetting::hudunNum, -1);
    EXPECT_EQ(settings().getInt("hudunNum"), 0);
    setSetting(BoolSetting::sound, false);
    EXPECT_FALSE(settings().getBool("sound"));
    EXPECT_TRUE(problems_.empty());
}

TEST(SettingsKeysTable, FindsEveryKeyByNameAndNoOther) {
    for (const SettingsKey& key : kSettingsKeys) EXPECT_EQ(findSettingsKey(key.name), &key);
    EXPECT_EQ(findSettingsKey("noSuchKey"), nullptr);
    EXPECT_EQ(settingsKey(IntSetting::continueDays).name, std::string("continue"));
    EXPECT_EQ(settingsKey(BoolSetting::isMainScene).name, std::string("isMainScene"));
}

} // namespace
