// The window skips drawing a frame the director calls unchanged. These tests run scenes in which
// timers, actions, progress, touches and scene changes alter the picture at various frames, draw
// every frame anyway, and check that a frame called unchanged looks as the one before.
#include "SdlTestSupport.h"

#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/ProgressTo.h"
#include "actions/Sequence.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouchOneByOne.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

class FrameChangedTest : public sdltest::SdlRenderTest {
protected:
    /// Steps `frames` frames, drawing each; returns how many were called unchanged. Fails when an
    /// unchanged frame differs from the one before it.
    int stepChecked(int frames) {
        Director& director = Director::instance();
        int unchanged = 0;
        for (int i = 0; i < frames; ++i) {
            director.mainLoop();
            bool changed = director.takeFrameChanged();
            render();
            std::vector<uint32_t> now = renderer_->framePixels();
            if (!changed) {
                ++unchanged;
                EXPECT_TRUE(same(now, last_))
                    << "frame " << director.getFrameCount() << " was called unchanged but looks different";
            }
            last_ = std::move(now);
        }
        return unchanged;
    }
    /// Equal up to the rounding of a tinted picture drawn directly or from its prepared copy
    /// (a copy is made the second frame a look is drawn): 2 per channel.
    static bool same(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) { // red, green, blue
                if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 2) return false;
            }
        }
        return true;
    }
    std::vector<uint32_t> last_;
};

TEST_F(FrameChangedTest, ActionsTimersAndProgressAreNeverMissed) {
    sdltest::addFlatPicture("changed_box.png", 40, 40, {255, 0, 0, 255});
    sdltest::addFlatPicture("changed_dial.png", 60, 60, {255, 255, 255, 255});
    Sprite* box = Sprite::create("changed_box.png");
    box->setPosition(100, 100);
    scene_->addChild(box);
    // Moves for half a second, rests, moves again.
    box->runAction(Sequence::create(MoveBy::create(0.5f, {60, 0}), DelayTime::create(0.5f), MoveBy::create(0.25f, {0, 60})));
    ProgressTimer* dial = ProgressTimer::create(Sprite::create("changed_dial.png"));
    dial->setType(ProgressTimer::Type::Radial);
    dial->setPosition(300, 500);
    scene_->addChild(dial);
    dial->runAction(ProgressTo::create(0.3f, 80));
    // A timer that changes the picture once, long after everything else has stopped.
    box->scheduleOnce([box](float) { box->setOpacity(100); }, 2.0f, "fade");
    render();
    last_ = renderer_->framePixels();
    Director::instance().takeFrameChanged();

    int unchanged = stepChecked(180);
    // Idle at the end: after the timer fired at two seconds nothing runs any more.
    EXPECT_GT(unchanged, 30) << "an idle scene must be called unchanged";
    EXPECT_EQ(box->getOpacity(), 100);
    EXPECT_EQ(stepChecked(10), 10);
}

TEST_F(FrameChangedTest, InputAndSceneChangesMarkTheFrame) {
    sdltest::addFlatPicture("changed_button.png", 80, 80, {0, 0, 255, 255});
    Sprite* button = Sprite::create("changed_button.png");
    button->setPosition(240, 400);
    scene_->addChild(button);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [button](Touch*, Event*) {
        button->setColor({0, 255, 0});
        return true;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    render();
    last_ = renderer_->framePixels();
    EXPECT_EQ(stepChecked(5), 4) << "only the first frame after the scene started counts as changed";

    Director::instance().touchBegan({240, 400});
    EXPECT_EQ(stepChecked(1), 0) << "a touch marks the frame";
    EXPECT_EQ(stepChecked(3), 3);

    Director::instance().replaceScene(Scene::create());
    EXPECT_EQ(stepChecked(1), 0) << "a scene change marks the frame";
    Director::instance().markFrameChanged();
    EXPECT_EQ(stepChecked(1), 0) << "the window's own reasons mark the frame";
    EXPECT_EQ(stepChecked(3), 3);
}

} // namespace
