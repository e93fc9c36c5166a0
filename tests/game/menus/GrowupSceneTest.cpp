// The upgrade shop: prices by level from the growth table, buying and refusing, the top level's
// look, the chart, the description bubble, the tutorial's two touches, and the way back to the
// level map or into the battle that opened it with its coins and new fire power.
#include "game/menus/MenuSceneFixture.h"

#include "menus/GrowupScene.h"
#include "player/MainRole_Armature.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

#include <array>

using namespace engine;
using gametest::MenuSceneTest;

namespace {

using Type = ui::Widget::TouchEventType;

// Each test saves coins and levels, opens the shop on them, taps buttons by name and compares the
// labels, bars and button pictures with what was saved. Row numbers are shared by all helpers: 0
// fire power, 1 shield, 2 rage, 3 special kill, 4 drop rate.
class GrowupTest : public MenuSceneTest {
protected:
    /// Opens the shop from the level map with `money` coins and `levels`.
    GrowupScene* open(int money, std::array<int, 5> levels = {}) {
        // Coins and levels go into the settings before the scene is built, since the shop takes
        // its state from there. A short or empty list leaves the remaining levels at 0.
        settings().setInt("money", money);
        for (int k = 0; k < 5; ++k) settings().setInt(GrowupScene::buttonString[size_t(k)], levels[size_t(k)]);
        return run<GrowupScene>(GrowupScene::scene());
    }
    static GrowupScene* running() { return MenuSceneTest::running<GrowupScene>(); }
    static void tap(GrowupScene* shop, const std::string& name) { MenuSceneTest::tap(shop->layout, name); }
    // The fallback text can never equal a price, so a missing label fails the comparison instead
    // of crashing the test.
    static std::string text(GrowupScene* shop, const std::string& name) {
        auto* atlas = dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(shop->layout, name));
        return atlas ? atlas->getString() : "<none>";
    }
    // Bars carry the same names in every row, so the search is narrowed to the row and then to its
    // bar panel. Rows count from 0 but bars from 1: bar(shop, 0, 1) is the first fire-power bar.
    static ui::Widget* bar(GrowupScene* shop, int k, int n) {
        ui::Widget* row = ui::seekWidgetByName(shop->layout, GrowupScene::panelString[size_t(k)]);
        return ui::seekWidgetByName(ui::seekWidgetByName(row, "Panel_tiao"), "tiao" + std::to_string(n));
    }
    static std::string normalPicture(GrowupScene* shop, const char* button) {
        auto* b = dynamic_cast<ui::Button*>(ui::seekWidgetByName(shop->layout, button));
        return b ? b->getNormalPicture().getName() : "<none>";
    }
};

TEST_F(GrowupTest, PriceLabelsShowTheNextLevelsPriceFromTheTable) {
    struct Case {
        // The level is the number of upgrades already bought, so it is also the zero-based place
        // of the next price. Fire power at level 3 shows the fourth price, 2500 (1000, 1500, 2000,
        // 2500), and level 8 is the last one that still has a price.
        int k, level;
        const char* button;
        const char* label;
        const char* shows;
    };
    // The pack's table: fire power 1000, 1500, ... 10000; shield 600, 1200, 2000, 3000, 4500.
    for (const Case& c : {Case{0, 0, "Button_weili", "Label_weili", "1000"}, Case{0, 3, "Button_weili", "Label_weili", "2500"},
                          Case{0, 8, "Button_weili", "Label_weili", "10000"}, Case{1, 4, "Button_hudun", "Label_hudun", "4500"},
                          Case{4, 0, "Button_diaolv", "Label_diaolv", "600"}}) {
        std::array<int, 5> levels{};
        levels[size_t(c.k)] = c.level;
        GrowupScene* shop = open(0, levels);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(text(shop, c.label), c.shows) << c.label << " at " << c.level;
        EXPECT_EQ(shop->nextPrice(c.k), std::stoi(c.shows));
        EXPECT_NE(normalPicture(shop, c.button), "expFull.png");
        for (int n = 1; n <= c.level; ++n) EXPECT_TRUE(bar(shop, c.k, n)->isVisible()) << n;
    }
}

TEST_F(GrowupTest, BuyingWithTooFewCoinsChangesNothingAndSavesNothing) {
    // One coin short of the first fire-power price, the closest case that must be refused.
    GrowupScene* shop = open(999, {0, 0, 0, 0, 0});
    ASSERT_NE(shop, nullptr);
    tap(shop, "Button_weili");
    EXPECT_EQ(shop->levels[0], 0);
    EXPECT_EQ(settings().getInt("weiliLevel"), 0);
    EXPECT_EQ(settings().getInt("money"), 999);
    // The coin label is padded with zeros to six digits.
    EXPECT_EQ(text(shop, "Label_money"), "000999");
    EXPECT_EQ(text(shop, "Label_weili"), "1000");
    // The click is heard even though the purchase is refused.
    EXPECT_EQ(audio_->timesPlayed("sound/button.mp3"), 1);
}

TEST_F(GrowupTest, BuyingRaisesTheLevelSpendsTheCoinsAndSavesBoth) {
    GrowupScene* shop = open(1234567, {0, 0, 0, 0, 0});
    ASSERT_NE(shop, nullptr);
    // Seven digits are shown whole; the six-digit padding is a minimum, not a limit.
    EXPECT_EQ(text(shop, "Label_money"), "1234567");
    tap(shop, "Button_hudun");
    EXPECT_EQ(shop->levels[1], 1);
    EXPECT_EQ(settings().getInt("hudunLevel"), 1);
    EXPECT_EQ(settings().getInt("money"), 1234567 - 600);
    EXPECT_EQ(text(shop, "Label_money"), "1233967");
    EXPECT_EQ(text(shop, "Label_hudun"), "1200");
    ui::Widget* lit = bar(shop, 1, 1);
    EXPECT_TRUE(lit->isVisible());
    EXPECT_EQ(lit->getOpacity(), 255);
    // A bought bar has to be steady: no action left running, full opacity and white. A blink left
    // over from the recommendation would fail one of these checks.
    EXPECT_EQ(lit->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(lit->getColor(), (Color3B{255, 255, 255}));
}

TEST_F(GrowupTest, TheTopLevelShowsFullAndBuysNothing) {
    // Fire power stands one below its top of 9, and the shield is at its top of 5.
    GrowupScene* shop = open(99999, {8, 5, 0, 0, 0});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(normalPicture(shop, "Button_hudun"), "expFull.png");
    EXPECT_EQ(text(shop, "Label_hudun"), "0000");
    tap(shop, "Button_hudun");
    EXPECT_EQ(settings().getInt("hudunLevel"), 5);
    EXPECT_EQ(settings().getInt("money"), 99999);
    // The last fire-power level reaches the top: the same look at once.
    tap(shop, "Button_weili");
    EXPECT_EQ(settings().getInt("weiliLevel"), 9);
    // Only the fire-power upgrade was paid for: 99999 - 10000 = 89999, so the tap on the full
    // shield cost nothing.
    EXPECT_EQ(settings().getInt("money"), 89999);
    EXPECT_EQ(normalPicture(shop, "Button_weili"), "expFull.png");
    EXPECT_EQ(text(shop, "Label_weili"), "0000");
    // At the top level 0 means that there is no next price, not that the upgrade is free.
    EXPECT_EQ(shop->nextPrice(0), 0);
}

TEST_F(GrowupTest, TheChartBlinksTheBarsUpToTheLevelsRecommendation) {
    // Level 4 recommends fire power 4, shield 2, rage 2, special kill 1.
    settings().setInt("selectPassIndex", 4);
    // Fire power 1 against a recommended 4 leaves bars 2 to 4 blinking red, while bar 1 is owned
    // and stays white. Bar 5 lies beyond the recommendation and stays hidden.
    GrowupScene* shop = open(0, {1, 2, 0, 0, 0});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(bar(shop, 0, 1)->getColor(), (Color3B{255, 255, 255}));
    for (int n : {2, 3, 4}) {
        EXPECT_TRUE(bar(shop, 0, n)->isVisible()) << n;
        EXPECT_EQ(bar(shop, 0, n)->getColor(), (Color3B{255, 0, 0})) << n;
        EXPECT_EQ(bar(shop, 0, n)->getNumberOfRunningActions(), 1u) << n;
    }
    EXPECT_FALSE(bar(shop, 0, 5)->isVisible());
    EXPECT_EQ(bar(shop, 1, 2)->getNumberOfRunningActions(), 0u); // shield already there
    EXPECT_TRUE(bar(shop, 2, 2)->isVisible());
    EXPECT_TRUE(bar(shop, 3, 1)->isVisible());
    EXPECT_FALSE(bar(shop, 4, 1)->isVisible()); // drop rate has no recommendation
}

TEST_F(GrowupTest, ARowsBubbleShowsOnceFadesForSixSecondsAndHides) {
    GrowupScene* shop = open(0);
    ASSERT_NE(shop, nullptr);
    ui::Widget* row = ui::seekWidgetByName(shop->layout, "Panel_bisha");
    // The bubble is found by tag, which is the row's own tag plus 1000.
    Node* bubble = row->getChildByTag(row->getTag() + 1000);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible());
    Director& director = Director::instance();
    Vec2 inRow = row->convertToWorldSpace({40, 20});
    director.touchBegan(inRow);
    director.touchEnded(inRow);
    step(1);
    EXPECT_TRUE(bubble->isVisible());
    step(180);
    EXPECT_LT(bubble->getOpacity(), 255);
    director.touchBegan(inRow); // a second touch while it shows changes nothing
    director.touchEnded(inRow);
    // At 60 frames a second the six seconds take 360 frames, and 1 + 180 + 190 = 371 have now
    // passed since the first touch. Had the second touch restarted the fade, the bubble would
    // still be showing.
    step(190);
    EXPECT_FALSE(bubble->isVisible());
    // Opacity is back to full on the bubble and its child, so the next showing does not start out
    // faded.
    EXPECT_EQ(bubble->getOpacity(), 255);
    EXPECT_EQ(bubble->getChildByTag(1)->getOpacity(), 255);
}

TEST_F(GrowupTest, TheTutorialAllowsOnlyFirePowerAndEndsOnTheSecondTouch) {
    settings().setBool("isGuide", false);
    // Exactly the first fire-power price, so the first tap can buy and the second cannot.
    GrowupScene* shop = open(1000);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(ui::seekWidgetByName(shop->layout, "Panel_guide1")->isVisible());
    EXPECT_FALSE(ui::seekWidgetByName(shop->layout, "Button_back")->isTouchEnabled());
    EXPECT_FALSE(ui::seekWidgetByName(shop->layout, "Button_hudun")->isTouchEnabled());
    tap(shop, "Button_hudun");
    // The 1000 coins would cover the shield's 600, so the unchanged level shows that the button is
    // blocked, not that money is short.
    EXPECT_EQ(settings().getInt("hudunLevel"), 0);
    tap(shop, "Button_weili"); // bought
    EXPECT_EQ(settings().getInt("weiliLevel"), 1);
    // Buying alone does not finish the tutorial; the flag is saved on the second touch.
    EXPECT_FALSE(settings().getBool("isGuide"));
    tap(shop, "Button_weili"); // too few coins, still the second touch
    EXPECT_TRUE(settings().getBool("isGuide"));
    EXPECT_FALSE(ui::seekWidgetByName(shop->layout, "Panel_guide1")->isVisible());
    EXPECT_TRUE(ui::seekWidgetByName(shop->layout, "Button_back")->isTouchEnabled());
}

TEST_F(GrowupTest, BackFromTheMapsShopGoesToTheLevelMap) {
    GrowupScene* shop = open(0);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->forBattle());
    tap(shop, "Button_back");
    EXPECT_TRUE(Director::instance().isInTransition());
    step(70);
    EXPECT_EQ(gametest::runningSceneName(), "SeclectPassScene");
    // A single scene remains, so the shop was replaced by the map and not left beneath it.
    EXPECT_EQ(Director::instance().getSceneCount(), 1u);
}

TEST_F(GrowupTest, BackIntoTheBattleRestoresItsCoinsAndTheNewFirePowerAtOnce) {
    settings().setInt("weiliLevel", 0);
    MainScene* battle = this->battle(1, 2);
    ASSERT_TRUE(battle && battle->mainRole);
    step(200); // flown in and firing
    MainRole_Armature* role = battle->mainRole;
    EXPECT_TRUE(role->isScheduled(&MainRole_Armature::attack0));
    battle->money = 1600;
    // The upgrade button's handler is called directly with the Ended event; the step after it lets
    // the shop become the running scene.
    battle->buttonShengjiCallback(nullptr, Type::Ended);
    step(1);
    GrowupScene* shop = running();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->forBattle());
    EXPECT_EQ(shop->coins, 1600);
    EXPECT_FALSE(isInMainScene);
    // The battle stays on the scene stack under the shop, which is why the same object can be
    // resumed later.
    EXPECT_EQ(Director::instance().getSceneCount(), 2u);
    tap(shop, "Button_weili");
    EXPECT_EQ(settings().getInt("money"), 600);
    // Saved while the shop is open, this number must reach the waiting battle as its bombCount on
    // return.
    settings().setInt("daZhaoNum", 4);
    tap(shop, "Button_back");
    step(1);
    ASSERT_EQ(Director::instance().getSceneCount(), 1u);
    EXPECT_EQ(gametest::runningSceneName(), "MainScene");
    EXPECT_TRUE(mainS.is(battle));
    // The shop opened with the battle's 1600 coins and spent 1000, and the remaining 600 must come
    // back to the battle.
    EXPECT_EQ(battle->money, 600);
    EXPECT_EQ(battle->bombCount, 4);
    EXPECT_EQ(role->firePowerLevel, 1);
    // The old attack has to be unscheduled when the new one starts; otherwise both levels would
    // fire together.
    EXPECT_FALSE(role->isScheduled(&MainRole_Armature::attack0));
    EXPECT_TRUE(role->isScheduled(&MainRole_Armature::attack1));
    EXPECT_FALSE(settings().getBool("isMainScene"));
    EXPECT_TRUE(isInMainScene);
    auto* label = dynamic_cast<ui::Text*>(ui::seekWidgetByName(battle->hud, "Label_money"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "000600");
}

} // namespace
