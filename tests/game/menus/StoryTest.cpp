// The story interludes: the opening story's step clock and skip, the closing story's chain.
#include "MenuFixture.h"

#include "director/TransitionScene.h"
#include "menus/InsetScene.h"
#include "menus/WinInsetScene.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

using namespace gametest;

namespace {

using InsetSceneTest = MenuTest;
using WinInsetSceneTest = MenuTest;

// Frames from one step to the next: the clock runs a step once the count has passed the delay.
int framesAfter(int delay) {
    return delay + 2;
}

TEST_F(InsetSceneTest, WithoutTouchesTheStepsFollowTheDelaysAndEndOnTheMap) {
    run(InsetScene::scene());
    InsetScene* story = layer<InsetScene>();
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->page(1)->isVisible());
    EXPECT_FALSE(story->page(2)->isVisible());
    // Frames left until the next step (one frame ran in run()).
    int wait = framesAfter(InsetScene::kFirstDelay) - 1;
    for (size_t n = 0; n < InsetScene::kPanels.size(); ++n) {
        SCOPED_TRACE(n);
        const InsetScene::Panel& panel = InsetScene::kPanels[n];
        step(wait - 1);
        EXPECT_EQ(story->step(), int(n));
        EXPECT_EQ(story->panel(int(n))->getPosition(), panel.start);
        step(1);
        EXPECT_EQ(story->step(), int(n) + 1);
        EXPECT_EQ(story->page(2)->isVisible(), panel.page == 2);
        EXPECT_EQ(story->page(1)->isVisible(), panel.page == 1);
        EXPECT_EQ(menuDump().find("step")->asInt(), int(n) + 1);
        step(18); // the 0.3 s slide is over
        EXPECT_EQ(story->panel(int(n))->getPosition(), panel.end);
        wait = framesAfter(panel.delayAfter) - 18;
    }
    step(wait - 1);
    EXPECT_EQ(engine::Director::instance().getNextScene(), nullptr);
    EXPECT_EQ(runningSceneName(), "InsetScene");
    step(1);
    step(1);
    auto* fade = dynamic_cast<engine::TransitionScene*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getKind(), engine::TransitionScene::Kind::FadeTilesTopRight);
    EXPECT_FLOAT_EQ(fade->getDuration(), 2.0f);
    settle();
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
}

TEST_F(InsetSceneTest, EachTapBringsTheNextStepOnTheNextFrame) {
    run(InsetScene::scene());
    InsetScene* story = layer<InsetScene>();
    ASSERT_NE(story, nullptr);
    for (int n = 0; n < int(InsetScene::kPanels.size()); ++n) {
        SCOPED_TRACE(n);
        engine::Director::instance().touchBegan({240, 400});
        engine::Director::instance().touchEnded({240, 400});
        step(1);
        EXPECT_EQ(story->step(), n + 1);
        EXPECT_EQ(story->stepTimer(), 0);
    }
    // The last tap ends the story; a tap more changes nothing.
    engine::Director::instance().touchBegan({240, 400});
    engine::Director::instance().touchEnded({240, 400});
    step(1);
    settle();
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
}

TEST_F(WinInsetSceneTest, ThePanelsSlideInOneAfterAnotherAndBothButtonsLeadToTheMap) {
    for (const char* button : {"Button_ok", "Button_map"}) {
        SCOPED_TRACE(button);
        isReplayBGM = false;
        run(WinInsetScene::scene());
        WinInsetScene* ending = layer<WinInsetScene>();
        ASSERT_NE(ending, nullptr);
        EXPECT_TRUE(isReplayBGM);
        EXPECT_EQ(ending->panel(0), nullptr);
        step(60);
        ASSERT_NE(ending->panel(0), nullptr);
        EXPECT_EQ(ending->panelsStarted(), 1);
        // 0.3 s slide + the pause of each panel before the next starts.
        float seconds = 0;
        for (int n = 0; n + 1 < int(WinInsetScene::kPanels.size()); ++n)
            seconds += WinInsetScene::kSlideSeconds + WinInsetScene::kPanels[size_t(n)].pauseAfter;
        step(int(seconds * 60) - 3);
        EXPECT_EQ(ending->panelsStarted(), 5);
        EXPECT_EQ(ending->panel(0)->getPosition(), WinInsetScene::kPanels[0].end);
        EXPECT_EQ(ending->panel(5)->getPosition(), WinInsetScene::kPanels[5].start);
        step(6);
        EXPECT_EQ(ending->panelsStarted(), 6);
        step(20);
        EXPECT_EQ(ending->panel(5)->getPosition(), WinInsetScene::kPanels[5].end);
        // The buttons came with the last panel.
        ASSERT_NE(widget(button), nullptr);
        EXPECT_EQ(widget(button)->getParent(), ending->panel(5));
        ASSERT_TRUE(tap(button));
        settle();
        EXPECT_EQ(runningSceneName(), "SeclectPassScene");
    }
}

} // namespace
