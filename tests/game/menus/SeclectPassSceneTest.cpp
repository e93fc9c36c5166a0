// The level map: locks, the shown level, the arrow, the background slide, the coins, the chart,
// the ways on, and the tutorial's guidance.
#include "MenuFixture.h"

#include "menus/SeclectPassScene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/TextAtlas.h"

using namespace gametest;
using engine::Sprite;

namespace {

// Checks the level map by tapping its widgets and comparing the layer, the menu dump, the settings
// and the running scene. openMap() gives the state after the tutorial, with the unlocked and the
// chosen level written before the scene is run; the two tutorial tests set their own state and run
// the scene themselves. A tapped level shows on the layer at once, but reaches the settings when
// Play or the shop is pressed. Slides, fades and guidance take time, so frames are stepped or
// settled before their end state is read.
class SeclectPassSceneTest : public MenuTest {
protected:
    /// A map after the tutorial with levels 1..`unlocked` open and `selected` chosen.
    SeclectPassScene* openMap(int unlocked, int selected) {
        settings().setBool("isGuide", true);
        settings().setInt("nextPassIndex", unlocked);
        settings().setInt("selectPassIndex", selected);
        // At 3 Play goes on to character selection; with 2 it goes to the loading scene instead.
        Global::instance()->loadCount = 3;
        // A reward still on offer would open its panel and switch the map's buttons off, and the
        // taps would do nothing.
        dailyRewardTakenToday();
        run(SeclectPassScene::scene());
        return layer<SeclectPassScene>();
    }
    static Sprite* background(SeclectPassScene* map) {
        return dynamic_cast<Sprite*>(map->getChildByTag(SeclectPassScene::kBgTag));
    }
    static engine::Vec2 buttonPlace(const char* name) {
        engine::ui::Widget* button = widget(name);
        // A widget's position is in its parent's space, so it is the parent that converts it; the
        // arrow's own position is then compared with the result as it stands.
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
};

TEST_F(SeclectPassSceneTest, LockedLevelsAndTheShownLevelChangeNothing) {
    SeclectPassScene* map = openMap(3, 2);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->arrow(), nullptr);
    Sprite* bg = background(map);
    ASSERT_NE(bg, nullptr);
    engine::Vec2 arrowStart = buttonPlace("Button_pass2") + engine::Vec2{0, 50};
    EXPECT_NEAR(map->arrow()->getPositionX(), arrowStart.x, 0.01);
    // The arrow bobs up to 20 points below its place, so only x can be checked closely.
    EXPECT_NEAR(map->arrow()->getPositionY(), arrowStart.y, 20);
    for (const char* name : {"Button_pass4", "Button_pass6", "Button_pass2"}) {
        SCOPED_TRACE(name);
        int sounds = buttonSounds();
        ASSERT_TRUE(tap(name));
        EXPECT_EQ(buttonSounds(), sounds + 1); // the sound plays all the same
        EXPECT_EQ(map->selectedLevel(), 2);
        EXPECT_EQ(map->shownLevel(), 2);
        EXPECT_EQ(background(map), bg);
        EXPECT_FLOAT_EQ(bg->getPositionX(), SeclectPassScene::kBgX);
        EXPECT_NEAR(map->arrow()->getPositionX(), arrowStart.x, 0.01);
    }
    EXPECT_EQ(settings().getInt("selectPassIndex"), 2);
    DumpValue dump = menuDump();
    ASSERT_NE(dump.find("locked"), nullptr);
    // The list counts from 0: entry 2 is level 3, the last one open, and entry 3 is level 4.
    EXPECT_FALSE(dump.find("locked")->at(2).asBool());
    EXPECT_TRUE(dump.find("locked")->at(3).asBool());
    EXPECT_EQ(dump.find("shownLevel")->asInt(), 2);
}

TEST_F(SeclectPassSceneTest, AnUnlockedLevelMovesTheArrowAndSlidesItsBackgroundIn) {
    SeclectPassScene* map = openMap(3, 2);
    ASSERT_NE(map, nullptr);
    // Held before the tap, as kBgTag passes to the other sprite and the old one becomes the spare
    // instead of being removed.
    Sprite* old = background(map);
    ASSERT_TRUE(tap("Button_pass1"));
    EXPECT_EQ(map->selectedLevel(), 1);
    EXPECT_EQ(map->shownLevel(), 1);
    engine::Vec2 arrowAt = buttonPlace("Button_pass1") + engine::Vec2{0, 50};
    EXPECT_NEAR(map->arrow()->getPositionX(), arrowAt.x, 0.01);
    EXPECT_LE(map->arrow()->getPositionY(), arrowAt.y);
    EXPECT_GE(map->arrow()->getPositionY(), arrowAt.y - 20);
    step(20); // the 0.2 s slide is over
    Sprite* shown = background(map);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, old);
    EXPECT_FLOAT_EQ(shown->getPositionX(), SeclectPassScene::kBgX);
    EXPECT_FLOAT_EQ(old->getPositionX(), SeclectPassScene::kBgOutX);
    EXPECT_EQ(old->getTag(), SeclectPassScene::kSpareBgTag);
    // The arrow keeps bobbing: within 20 points below its place, back on it every 0.3 s.
    float lowest = arrowAt.y;
    // Twenty frames outlast the 0.2 s slide, so forty outlast a whole 0.3 s bob and lowest has to
    // come near its bottom.
    for (int frame = 0; frame < 40; ++frame) {
        step(1);
        lowest = std::min(lowest, map->arrow()->getPositionY());
        EXPECT_LE(map->arrow()->getPositionY(), arrowAt.y + 0.01);
    }
    // The margin is 15 and not the full 20 because a frame need not fall exactly on the lowest
    // point.
    EXPECT_LT(lowest, arrowAt.y - 15);
    // Choosing the level is not saved until play or the shop is pressed.
    EXPECT_EQ(settings().getInt("selectPassIndex"), 2);
}

TEST_F(SeclectPassSceneTest, TwoQuickChoicesLeaveOneBackgroundOnScreen) {
    SeclectPassScene* map = openMap(3, 1);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tap("Button_pass2"));
    // The second tap comes without waiting for the first slide to end; even so one sprite must
    // finish in place and the other outside.
    ASSERT_TRUE(tap("Button_pass3"));
    step(20);
    Sprite* shown = background(map);
    auto* spare = dynamic_cast<Sprite*>(map->getChildByTag(SeclectPassScene::kSpareBgTag));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(spare, nullptr);
    EXPECT_FLOAT_EQ(shown->getPositionX(), SeclectPassScene::kBgX);
    EXPECT_FLOAT_EQ(spare->getPositionX(), SeclectPassScene::kBgOutX);
    EXPECT_EQ(map->shownLevel(), 3);
}

TEST_F(SeclectPassSceneTest, TheCoinsShowSixDigitsOrTheWholeNumber) {
    const std::pair<int, const char*> cases[] = {{0, "000000"}, {42, "000042"}, {999999, "999999"}, {1234567, "1234567"}};
    for (const auto& [coins, shown] : cases) {
        SCOPED_TRACE(coins);
        settings().setInt("money", coins);
        openMap(1, 1);
        auto* label = dynamic_cast<engine::ui::TextAtlas*>(widget("Label_money"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), shown);
    }
}

TEST_F(SeclectPassSceneTest, TheChartShowsOwnedBarsWhiteAndMissingOnesBlinkingRed) {
    // Level 1 asks for fire power 2 (row 0) and nothing else; level 6 for 6, 3, 3, 3.
    settings().setInt("weiliLevel", 1);
    // These two are rows 1 and 3 of the chart. Row 2 is given no level here, so it owns nothing
    // and its first bar stays hidden.
    settings().setInt("baozouLevel", 2);
    settings().setInt("bishaLevel", 5);
    SeclectPassScene* map = openMap(6, 1);
    ASSERT_NE(map, nullptr);
    auto bar = [map](int row, int n) { return map->chartBar(row, n); };
    ASSERT_NE(bar(0, 9), nullptr);
    ASSERT_NE(bar(3, 5), nullptr);
    // Rows count from 0 and bars from 1. A row shows bars up to the larger of owned and
    // recommended: row 0 has 1 and 2, so bar 2 shows and bar 3 does not; row 3 has 5 and 0, so bar
    // 5 shows.
    EXPECT_TRUE(bar(0, 1)->isVisible());
    EXPECT_EQ(bar(0, 1)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_TRUE(bar(0, 2)->isVisible());
    EXPECT_NE(bar(0, 2)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_GT(bar(0, 2)->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(bar(0, 3)->isVisible());
    // A recommendation of 0 or below the owned level: only the owned bars, white.
    EXPECT_TRUE(bar(1, 2)->isVisible());
    EXPECT_FALSE(bar(1, 3)->isVisible());
    EXPECT_EQ(bar(1, 2)->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(bar(2, 1)->isVisible());
    EXPECT_TRUE(bar(3, 5)->isVisible());

    ASSERT_TRUE(tap("Button_pass6"));
    EXPECT_TRUE(bar(0, 6)->isVisible());
    EXPECT_FALSE(bar(0, 7)->isVisible());
    EXPECT_TRUE(bar(2, 3)->isVisible());
    EXPECT_GT(bar(2, 3)->getNumberOfRunningActions(), 0u);
    // Back to level 1: the bars level 6 lit are reset (hidden, white, still).
    ASSERT_TRUE(tap("Button_pass1"));
    EXPECT_FALSE(bar(2, 3)->isVisible());
    EXPECT_EQ(bar(2, 3)->getNumberOfRunningActions(), 0u);
    // Stopping a blink part way can leave a tint or a lower opacity behind, so both are checked
    // for having been put back.
    EXPECT_EQ(bar(2, 3)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(bar(2, 3)->getOpacity(), 255);
    DumpValue dump = menuDump();
    EXPECT_EQ(dump.find("chart")->at(0).find("recommended")->asInt(), 2);
    EXPECT_EQ(dump.find("chart")->at(0).find("owned")->asInt(), 1);
}

TEST_F(SeclectPassSceneTest, PlaySavesTheLevelAndGoesToCharacterSelection) {
    SeclectPassScene* map = openMap(4, 1);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tap("Button_pass3"));
    // Looked up before the tap and held by reference, so they can still be asked once the map is
    // on its way out.
    engine::RefPtr<engine::ui::Widget> play(widget("Button_play")), shop(widget("Button_shengji"));
    ASSERT_TRUE(tap("Button_play"));
    EXPECT_EQ(settings().getInt("selectPassIndex"), 3);
    // One way out: a second tap during the fade starts nothing.
    EXPECT_FALSE(play->isTouchEnabled());
    EXPECT_FALSE(shop->isTouchEnabled());
    settle();
    EXPECT_EQ(runningSceneName(), "SeclectBearScene");
}

TEST_F(SeclectPassSceneTest, TheFirstVisitAfterTwoLoadingPassesLoadsTheThird) {
    openMap(1, 1);
    // Set after openMap(), which writes 3. The check below needs no settle(): the loading scene is
    // already running after the tap.
    Global::instance()->loadCount = 2;
    ASSERT_TRUE(tap("Button_play"));
    EXPECT_EQ(runningSceneName(), "LoadingScene");
}

TEST_F(SeclectPassSceneTest, TheUpgradeButtonSavesTheLevelAndOpensTheShop) {
    openMap(2, 1);
    ASSERT_TRUE(tap("Button_pass2"));
    ASSERT_TRUE(tap("Button_shengji"));
    EXPECT_EQ(settings().getInt("selectPassIndex"), 2);
    settle();
    EXPECT_EQ(runningSceneName(), "GrowupScene");
}

TEST_F(SeclectPassSceneTest, BackReturnsToTheTitle) {
    openMap(1, 1);
    engine::Director::instance().keyPressed(engine::KeyCode::Back);
    engine::Director::instance().keyReleased(engine::KeyCode::Back);
    settle();
    EXPECT_EQ(runningSceneName(), "FirstScene");
}

TEST_F(SeclectPassSceneTest, ComingBackClearsTheBattleFlagAndRestartsTheMenuMusicOnce) {
    // Both flags are raised before the map opens, since opening it is what clears them.
    isInMainScene = true;
    isReplayBGM = true;
    openMap(1, 1);
    EXPECT_FALSE(isInMainScene);
    EXPECT_FALSE(isReplayBGM);
    EXPECT_EQ(audio_->currentMusic(), "sound/menu.mp3");
}

TEST_F(SeclectPassSceneTest, TheFirstRunWaitsForLevelOneBeforePlay) {
    // The stocks start at 0 and 4 and both must come out as 1: the tutorial sets them, it does not
    // add to them.
    settings().setInt("daZhaoNum", 0);
    settings().setInt("hudunNum", 4);
    settings().setInt("nextPassIndex", 1);
    Global::instance()->loadCount = 3;
    // openMap() would mark the tutorial as done, so the scene is run directly.
    run(SeclectPassScene::scene());
    SeclectPassScene* map = layer<SeclectPassScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->tutorialDone());
    EXPECT_EQ(settings().getInt("daZhaoNum"), 1);
    EXPECT_EQ(settings().getInt("hudunNum"), 1);
    EXPECT_TRUE(widget("monkey")->isVisible());
    ASSERT_TRUE(tap("Button_play"));
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
    // Neither the shop nor Back lead away during the tutorial.
    ASSERT_TRUE(tap("Button_shengji"));
    engine::Director::instance().keyReleased(engine::KeyCode::Back);
    settle();
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
    step(120);
    EXPECT_TRUE(widget("Panel_guide1")->isVisible());
    // Level 1 is the step the guidance waits for: it swaps the first panel for the second, and
    // Play then takes touches.
    ASSERT_TRUE(tap("Button_pass1"));
    EXPECT_FALSE(widget("Panel_guide1")->isVisible());
    EXPECT_TRUE(widget("Panel_guide2")->isVisible());
    EXPECT_TRUE(widget("Button_play")->isTouchEnabled());
    ASSERT_TRUE(tap("Button_play"));
    settle();
    EXPECT_EQ(runningSceneName(), "SeclectBearScene");
}

TEST_F(SeclectPassSceneTest, AfterTheTutorialBattleOnlyTheShopLeadsOn) {
    settings().setBool("isGuideing", true);
    Global::instance()->loadCount = 3;
    run(SeclectPassScene::scene());
    // The shop is refused at first, and the same tap works once the third guide panel is up; Play
    // is refused even then.
    ASSERT_TRUE(tap("Button_shengji"));
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
    step(180);
    EXPECT_TRUE(widget("Panel_guide3")->isVisible());
    ASSERT_TRUE(tap("Button_play"));
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
    ASSERT_TRUE(tap("Button_shengji"));
    settle();
    EXPECT_EQ(runningSceneName(), "GrowupScene");
}

} // namespace
