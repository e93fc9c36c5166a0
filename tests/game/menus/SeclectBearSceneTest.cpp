// Character selection: swipes and arrows move one character at a time and wrap between the first
// and the last, every change is saved at once with its dots, picture, preview and voice; Play's
// highlight and start of the loading pass; Back; the first run's tutorial; character 4's showcase.
#include "game/menus/MenuSceneFixture.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "input/EventListenerTouchOneByOne.h"
#include "menus/SeclectBearScene.h"
#include "player/MainRoleRoster.h"
#include "player/MainRole_Armature.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"

using namespace engine;
using gametest::MenuSceneTest;

namespace {

using Type = ui::Widget::TouchEventType;

// Plays the character selection with synthetic touches and keys, and reads the result from the
// layer, the settings and the sounds played. open() saves a character and runs the scene; swipe(),
// tap() or a direct callback then makes a change, and expectShows() checks that the layer, the
// saved index, the dots, the picture and the preview agree. A change starts a slide during which
// the swipe listener is gone, so frames are stepped before the next swipe.
class SelectionTest : public MenuSceneTest {
protected:
    SeclectBearScene* open(int bearIndex) {
        settings().setInt("bearIndex", bearIndex);
        return run<SeclectBearScene>(SeclectBearScene::scene());
    }
    /// A finger from (240, 300) dragged by `dx` over `frames` frames, then lifted.
    static void swipe(float dx, int frames = 6) {
        Director& director = Director::instance();
        director.touchBegan({240, 300});
        for (int f = 1; f <= frames; ++f) {
            // The path is cut into equal parts: dx 300 over 6 frames puts the finger at 290, 340
            // and on to 540, where it is lifted.
            director.touchMoved({240 + dx * float(f) / float(frames), 300});
            step(1);
        }
        director.touchEnded({240 + dx, 300});
        step(1);
    }
    /// The choice as every part of the screen shows it.
    static void expectShows(SeclectBearScene* s, int index) {
        EXPECT_EQ(s->bearIndex, index);
        EXPECT_EQ(settings().getInt("bearIndex"), index);
        // All four dots are checked, so one left lit by the previous character fails as well.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(ui::seekWidgetByName(s->layout, "dian" + std::to_string(n))->isVisible(), n == index) << n;
        auto* bear = dynamic_cast<ui::ImageView*>(ui::seekWidgetByName(s->layout, "bear"));
        EXPECT_EQ(bear->getPicture().getName(), "selectBearScene/showBear" + std::to_string(index) + ".png");
        MainRole_Armature* preview = s->preview.get();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getArmatureName(), MainRoleRoster::character(index)->armature);
        EXPECT_TRUE(preview->isScheduled(&MainRole_Armature::showLayerattack1));
        EXPECT_EQ(s->layout->getChildByName("Panel_9_0")->getChildrenCount() > 0, true);
    }
};

TEST_F(SelectionTest, OpensOnTheSavedCharacterWithTheCountsOwned) {
    settings().setInt("money", 42);
    settings().setInt("life", 3);
    settings().setInt("daZhaoNum", 5);
    settings().setInt("hudunNum", 0);
    SeclectBearScene* s = open(3);
    ASSERT_NE(s, nullptr);
    expectShows(s, 3);
    auto text = [s](const char* name) {
        return dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(s->layout, name))->getString();
    };
    EXPECT_EQ(text("Label_money"), "000042");
    EXPECT_EQ(text("lifeNum"), "3");
    EXPECT_EQ(text("dazhaoNum"), "5");
    EXPECT_EQ(text("huDunNum"), "0");
    EXPECT_EQ(audio_->timesPlayed("sound/KVSpeak.mp3"), 1);
}

// The order is a ring of four: back from 1 is 4, forward from 4 is 1. Drags of 300 and 80 each
// count as one step, one of 30 as none, which leaves slides at 2.
TEST_F(SelectionTest, SwipesWrapBetweenTheFirstAndTheLastAndMoveOneCharacterEach) {
    SeclectBearScene* s = open(1);
    ASSERT_NE(s, nullptr);
    swipe(300); // to the right: the previous one, far past the threshold but still one
    expectShows(s, 4);
    EXPECT_EQ(s->slides, 1);
    step(20); // the slide ends and the swipe is taken again
    EXPECT_NE(s->swipeListener, nullptr);
    swipe(-80); // to the left: the next one
    expectShows(s, 1);
    step(20);
    swipe(30); // too short
    EXPECT_EQ(s->bearIndex, 1);
    EXPECT_EQ(s->slides, 2);
    EXPECT_EQ(audio_->timesPlayed("sound/bossDead.mp3"), 1);
}

TEST_F(SelectionTest, ArrowsStepAndTheShowcasesTradePlaces) {
    SeclectBearScene* s = open(4);
    ASSERT_NE(s, nullptr);
    // Both nodes are kept by pointer, because the slide swaps their tags: afterwards the tag tells
    // the role and the pointer tells which node has it.
    Node* first = s->getChildByTag(SeclectBearScene::kShowcaseOnScreen);
    Node* second = s->getChildByTag(SeclectBearScene::kShowcaseSpare);
    tap(s, "Button_right");
    expectShows(s, 1);
    // While the slide runs there is no swipe listener, so a swipe cannot start another one on top
    // of it.
    EXPECT_EQ(s->swipeListener, nullptr);
    step(20);
    EXPECT_NE(s->swipeListener, nullptr);
    EXPECT_EQ(s->getChildByTag(SeclectBearScene::kShowcaseOnScreen), second);
    EXPECT_EQ(s->getChildByTag(SeclectBearScene::kShowcaseSpare), first);
    EXPECT_FLOAT_EQ(second->getPositionX(), 240);
    // The showcase that leaves ends 640 points from the shown place at 240, on the side the step
    // pushes it to: -400 after a step right, 880 after a step left.
    EXPECT_FLOAT_EQ(first->getPositionX(), -400);
    tap(s, "Button_left");
    step(20);
    expectShows(s, 4);
    EXPECT_FLOAT_EQ(first->getPositionX(), 240);
    EXPECT_FLOAT_EQ(second->getPositionX(), 880);
    EXPECT_EQ(audio_->timesPlayed("sound/button.mp3"), 2);
}

TEST_F(SelectionTest, CharacterFoursShowcaseGetsItsExhaustsOnceItHasArrived) {
    SeclectBearScene* s = open(4);
    ASSERT_NE(s, nullptr);
    auto* showcase = dynamic_cast<Armature*>(s->getChildByTag(SeclectBearScene::kShowcaseOnScreen));
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->getAnimation()->getCurrentMovementID(), "DRN_in");
    // The exhausts are the children tagged 101 and 102. They are missing during the entry movement
    // DRN_in and are there once it has given way to DRN.
    EXPECT_EQ(showcase->getChildByTag(101), nullptr);
    step(60);
    EXPECT_NE(showcase->getChildByTag(101), nullptr);
    EXPECT_NE(showcase->getChildByTag(102), nullptr);
    EXPECT_EQ(showcase->getAnimation()->getCurrentMovementID(), "DRN");
    tap(s, "Button_right"); // leaving 4 takes the exhausts off
    EXPECT_EQ(showcase->getChildByTag(101), nullptr);
    EXPECT_EQ(showcase->getChildByTag(102), nullptr);
}

TEST_F(SelectionTest, HoldingPlayHighlightsItCancellingHidesItAndReleasingStartsTheLoading) {
    SeclectBearScene* s = open(2);
    ASSERT_NE(s, nullptr);
    Node* highlight = ui::seekWidgetByName(s->layout, "Panel_touch");
    // The phases go straight to the callback, since tap() sends the beginning and the end together
    // and can neither hold nor cancel.
    s->buttonPlayCallback(nullptr, Type::Began);
    EXPECT_TRUE(highlight->isVisible());
    // The arrow is off while Play is held, so it cannot change the character under the finger;
    // cancelling has to turn it on again.
    EXPECT_FALSE(dynamic_cast<ui::Widget*>(s->getChildByName("Button_left"))->isTouchEnabled());
    s->buttonPlayCallback(nullptr, Type::Canceled);
    EXPECT_FALSE(highlight->isVisible());
    EXPECT_TRUE(dynamic_cast<ui::Widget*>(s->getChildByName("Button_left"))->isTouchEnabled());
    tap(s, "Button_right");
    s->buttonPlayCallback(nullptr, Type::Ended); // the scene is replaced at the next frame
    EXPECT_EQ(settings().getInt("bearIndex"), 3);
    // These are read before the next frame, which puts the loading scene in place of this one.
    EXPECT_FALSE(ui::seekWidgetByName(s->layout, "Panel_9_0")->isVisible());
    EXPECT_FALSE(ui::seekWidgetByName(s->layout, "Button_back")->isTouchEnabled());
    step(1);
    EXPECT_EQ(runningLayer(), "LoadingScene");
}

TEST_F(SelectionTest, BackKeyKeepsTheChoiceAndFadesToTheLevelMap) {
    SeclectBearScene* s = open(1);
    ASSERT_NE(s, nullptr);
    tap(s, "Button_left");
    Director::instance().keyPressed(KeyCode::Back);
    Director::instance().keyReleased(KeyCode::Back);
    step(1);
    EXPECT_TRUE(Director::instance().isInTransition());
    step(70);
    EXPECT_EQ(gametest::runningSceneName(), "SeclectPassScene");
    // From 1 the left arrow wraps to 4, and that was saved at the change itself: Play is not
    // pressed here.
    EXPECT_EQ(settings().getInt("bearIndex"), 4);
}

TEST_F(SelectionTest, TheFirstRunOnlyOffersPlayAfterTheMonkeysSpeech) {
    // SetUp() marks the tutorial as done, so this has to be undone before the scene is created.
    settings().setBool("isGuide", false);
    SeclectBearScene* s = open(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->swipeListener, nullptr);
    auto* play = dynamic_cast<ui::Button*>(ui::seekWidgetByName(s->layout, "Button_play"));
    EXPECT_FALSE(play->isTouchEnabled());
    EXPECT_TRUE(ui::seekWidgetByName(s->layout, "MLSpeakBg")->isVisible());
    // A swipe, an arrow and the Back key are tried while the monkey is still speaking; none may
    // move the index from 1 or start a fade.
    swipe(-100);
    tap(s, "Button_right");
    Director::instance().keyPressed(KeyCode::Back);
    Director::instance().keyReleased(KeyCode::Back);
    step(1);
    EXPECT_EQ(s->bearIndex, 1);
    EXPECT_FALSE(Director::instance().isInTransition());
    // The wait outlasts the speech; only then does Play take touches and the second guide panel
    // show.
    step(185);
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_FALSE(ui::seekWidgetByName(s->layout, "MLSpeakBg")->isVisible());
    Node* monkey = s->getChildByName("monkey");
    ASSERT_NE(monkey, nullptr);
    EXPECT_TRUE(monkey->isVisible());
    EXPECT_TRUE(s->getChildByName("Panel_guide2")->isVisible());
}

} // namespace
