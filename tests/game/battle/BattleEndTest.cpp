// The end of a battle: the pause overlay, the revive countdown, the lose and win overlays, what
// each of them saves and where their buttons lead.
#include "game/field/BattleFixture.h"

#include "automation/DumpRegistry.h"
#include "automation/StateDump.h"
#include "battle/BattleEndDump.h"
#include "battle/LoseLayer.h"
#include "battle/PauseLayer.h"
#include "battle/ReviveLayerUI.h"
#include "battle/WinLayer.h"
#include "input/KeyCode.h"
#include "player/MainRole_Armature.h"
#include "ui/Button.h"
#include "ui/FocusNavigator.h"
#include "ui/TextAtlas.h"

using namespace engine;

namespace gametest {
namespace {

class BattleEndTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleEndDump::install();
        scene = battle(1, 1);
        ASSERT_TRUE(scene);
    }
    void TearDown() override {
        DumpRegistry::clear();
        BattleTest::TearDown();
    }
    template <class T> std::vector<T*> overlays() const {
        std::vector<T*> found;
        for (Node* child : scene->getChildren())
            if (auto* overlay = dynamic_cast<T*>(child)) found.push_back(overlay);
        return found;
    }
    /// Taps button `name` of `overlay`; false when it has none.
    static bool tap(Node* overlay, const char* name) {
        auto* button = dynamic_cast<ui::Button*>(ui::seekWidgetByName(overlay, name));
        return button && button->press();
    }
    /// The battle dump's "end" member `key`.
    DumpValue end(const char* key) const {
        DumpValue dump = StateDump::battle(*scene);
        const DumpValue* section = dump.find("end");
        const DumpValue* value = section ? section->find(key) : nullptr;
        return value ? *value : DumpValue();
    }
    /// The scene that runs once a 1 s transition is over.
    std::string sceneAfterTransition() {
        step(70);
        return runningSceneName();
    }

    MainScene* scene = nullptr;
};

TEST_F(BattleEndTest, PauseRaisesOneOverlayHoweverOftenAskedAndContinueRestoresMusicAndEngine) {
    AudioEngine::shared().playBackgroundMusic("sound/bgm1.mp3", true);
    AudioEngine::shared().playEffect("sound/button.mp3");
    ASSERT_TRUE(scene->buttonBack && scene->buttonBack->press()); // the HUD's pause button
    scene->onKeyReleased(int(KeyCode::Back), nullptr);            // Back, once paused, resumes
    EXPECT_FALSE(isInPause);
    scene->pauseCallback();
    scene->pauseCallback(); // the application going to the background as well
    step(3);
    ASSERT_EQ(overlays<PauseLayer>().size(), 1u);
    EXPECT_TRUE(isInPause);
    EXPECT_TRUE(Director::instance().isPaused());
    EXPECT_TRUE(audio_->isMusicPaused());
    EXPECT_EQ(end("overlay").asString(), "pause");
    float scroll = scene->bgSpriteA->getPositionY();
    step(30);
    EXPECT_EQ(scene->bgSpriteA->getPositionY(), scroll); // nothing moves under the overlay

    ASSERT_TRUE(tap(overlays<PauseLayer>()[0], "Button_continue"));
    step(1);
    EXPECT_FALSE(isInPause);
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_TRUE(overlays<PauseLayer>().empty());
    EXPECT_EQ(end("overlay").asString(), "none");
    step(2);
    EXPECT_NE(scene->bgSpriteA->getPositionY(), scroll);

    // Back (Escape) on the overlay continues the same way; it can pause again afterwards.
    scene->onKeyReleased(int(KeyCode::Back), nullptr);
    ASSERT_EQ(overlays<PauseLayer>().size(), 1u);
    scene->onKeyReleased(int(KeyCode::Back), nullptr);
    EXPECT_TRUE(overlays<PauseLayer>().empty());
    EXPECT_FALSE(Director::instance().isPaused());
}

TEST_F(BattleEndTest, GivingUpSavesTheCoinsAndGoesToTheLevelMap) {
    settings().setInt("money", 100);
    scene->money = 1234;
    scene->pauseCallback();
    ASSERT_TRUE(tap(overlays<PauseLayer>()[0], "Button_giveup"));
    EXPECT_EQ(settings().getInt("money"), 1234);
    EXPECT_TRUE(isReplayBGM);
    EXPECT_FALSE(isInPause);
    EXPECT_FALSE(Director::instance().isPaused());
    step(2); // no transition
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
}

// On a keyboard or a pad the overlays' buttons are reached as in the menus, and the arrows no
// longer steer the character under them.
TEST_F(BattleEndTest, KeysMoveTheFocusOverAnOverlaysButtonsAndPressThem) {
    auto key = [this](KeyCode code) {
        scene->onKeyPressed(int(code), nullptr);
        scene->onKeyReleased(int(code), nullptr);
    };
    scene->pauseCallback();
    key(KeyCode::Down); // shows the focus on the first button, continue
    scene->onKeyPressed(int(KeyCode::Down), nullptr); // held: it does not steer
    EXPECT_FALSE(scene->steerKeys[1]);
    scene->onKeyReleased(int(KeyCode::Down), nullptr);
    EXPECT_EQ(ui::FocusNavigator::shared().focused(), ui::seekWidgetByName(overlays<PauseLayer>()[0], "Button_giveup"));
    key(KeyCode::Enter);
    EXPECT_FALSE(isInPause);
    step(2);
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");

    scene = battle(1, 1);
    scene->levelWon();
    float x = scene->mainRole->getPositionX();
    key(KeyCode::Right); // the focus on the first of the row, again
    scene->onKeyPressed(int(KeyCode::Right), nullptr);
    step(5);
    EXPECT_EQ(scene->mainRole->getPositionX(), x);
    scene->onKeyReleased(int(KeyCode::Right), nullptr);
    key(KeyCode::Space);
    EXPECT_EQ(sceneAfterTransition(), "GrowupScene");
}

TEST_F(BattleEndTest, TheReviveCountdownTicksEachSecondThenTheLoseOverlayReplacesIt) {
    settings().setInt("life", 1);
    settings().setInt("hudunNum", 0); // no shield takes the hit
    scene = battle(1, 1);
    MainRole_Armature* role = scene->mainRole;
    step(180); // the entry's invincibility is over
    role->collisionWithFatalBullet(1);
    step(62);
    ASSERT_EQ(end("overlay").asString(), "revive");
    std::vector<long long> counts;
    for (int second = 0; second < 6; ++second) {
        counts.push_back(end("reviveCount").asInt());
        step(60);
    }
    EXPECT_EQ(counts, (std::vector<long long>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(audio_->timesPlayed("sound/daojishi.mp3"), 5);
    step(2);
    EXPECT_EQ(end("overlay").asString(), "lose");
    // The offer is over: going to the background now raises the pause as in any battle.
    EXPECT_FALSE(isInReviveLayer);
    EXPECT_EQ(overlays<ReviveLayerUI>().size(), 0u);
    EXPECT_EQ(settings().getInt("life"), 1);
}

TEST_F(BattleEndTest, TheLoseOverlaySavesTheCoinsAndItsButtonsLeadToTheMapAndTheShop) {
    for (auto [button, to] : {std::pair{"Button_restart", "SeclectPassScene"}, std::pair{"Button_growup", "GrowupScene"}}) {
        scene = battle(1, 1);
        scene->money = 77;
        LoseLayer* lose = LoseLayer::create(scene);
        EXPECT_EQ(settings().getInt("money"), 77);
        EXPECT_TRUE(isReplayBGM);
        ASSERT_TRUE(tap(lose, button));
        EXPECT_EQ(sceneAfterTransition(), to) << button;
    }
}

TEST_F(BattleEndTest, TheWinOverlayCountsTheCoinsUpAndItsButtonsLeadToTheMapAndTheShop) {
    for (auto [button, to] : {std::pair{"Button_again", "SeclectPassScene"}, std::pair{"Button_growup", "GrowupScene"}}) {
        scene = battle(1, 1);
        int landings = audio_->timesPlayed("sound/win1.mp3");
        scene->money = 1240;
        scene->moneyEarned = 240;
        scene->levelWon();
        scene->levelWon(); // once
        ASSERT_EQ(overlays<WinLayer>().size(), 1u);
        EXPECT_TRUE(scene->mainRole->invincible);
        WinLayer* win = overlays<WinLayer>()[0];
        EXPECT_EQ(win->coinStep, 2);
        EXPECT_EQ(win->coinLabel->getString(), "000000");
        EXPECT_EQ(settings().getInt("money"), 1240);
        EXPECT_TRUE(isReplayBGM);
        step(60);
        EXPECT_EQ(win->coinShown, 120);
        EXPECT_EQ(end("coinShown").asInt(), 120);
        step(61);
        EXPECT_EQ(win->coinShown, 240);
        EXPECT_EQ(win->coinLabel->getString(), "000240");
        EXPECT_EQ(end("overlay").asString(), "win");
        EXPECT_EQ(end("coinTarget").asInt(), 240);
        // The stamp has landed and the overlay is back where it started after its shake.
        EXPECT_EQ(win->stamp->getPosition(), Vec2(256, 373));
        EXPECT_EQ(win->getPosition(), Vec2(0, 0));
        EXPECT_EQ(audio_->timesPlayed("sound/win1.mp3"), landings + 1);
        ASSERT_TRUE(tap(win, button));
        EXPECT_EQ(sceneAfterTransition(), to) << button;
    }
}

TEST_F(BattleEndTest, AWinWithoutCoinsShowsZeroAndTheCountUpOfFewCoinsGoesOneByOne) {
    for (int earned : {0, 5}) {
        scene = battle(1, 1);
        scene->moneyEarned = earned;
        scene->levelWon();
        WinLayer* win = overlays<WinLayer>()[0];
        EXPECT_EQ(win->coinStep, 1);
        step(1);
        EXPECT_EQ(win->coinShown, earned == 0 ? 0 : 1);
        step(10);
        EXPECT_EQ(win->coinLabel->getString(), earned == 0 ? "000000" : "000005");
    }
}

// recordGame unlocks and selects the next level only when the highest unlocked one was won, and
// never beyond the last level.
TEST_F(BattleEndTest, RecordGameUnlocksOnlyForward) {
    struct Case {
        int selected, unlocked, selectedAfter, unlockedAfter;
    };
    for (Case c : {Case{1, 1, 2, 2}, Case{5, 5, 6, 6}, Case{2, 4, 2, 4}, Case{6, 6, 6, 6}}) {
        settings().setInt("selectPassIndex", c.selected);
        settings().setInt("nextPassIndex", c.unlocked);
        scene->money = 50 + c.selected;
        RefPtr<WinLayer> win(WinLayer::create(scene));
        EXPECT_EQ(settings().getInt("selectPassIndex"), c.selectedAfter) << c.selected << "/" << c.unlocked;
        EXPECT_EQ(settings().getInt("nextPassIndex"), c.unlockedAfter) << c.selected << "/" << c.unlocked;
        EXPECT_EQ(settings().getInt("money"), 50 + c.selected);
        win->removeFromParentAndCleanup(true);
    }
}

TEST_F(BattleEndTest, WinningTheLastLevelSavesTheCoinsAndOpensTheClosingStory) {
    scene = battle(6, 2);
    scene->money = 4321;
    scene->levelWon();
    EXPECT_TRUE(overlays<WinLayer>().empty());
    EXPECT_EQ(settings().getInt("money"), 4321);
    EXPECT_EQ(settings().getInt("selectPassIndex"), 1);
    EXPECT_EQ(settings().getInt("nextPassIndex"), 1);
    EXPECT_EQ(sceneAfterTransition(), "WinInsetScene");
}

} // namespace
} // namespace gametest
