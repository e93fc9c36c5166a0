/*
 * Plays a fixed script of comic panels, one table entry per step. init() places a sprite for each
 * entry at its start point, and playInset() counts frames until runStep() slides the next one in
 * and takes over its delay. A touch only moves the counter forward, so timed and skipped steps
 * take the same path. One step after the last panel hands over to SceneFlow.
 */
#include "menus/InsetScene.h"

#include "actions/MoveTo.h"
#include "app/SceneFlow.h"
#include "automation/DumpValue.h"
#include "base/Create.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

// Listed in playing order, with page 1 complete before page 2, because runStep() swaps the pages
// once and never goes back.
const std::array<InsetScene::Panel, 8> InsetScene::kPanels{{
    {1, "inset/inset1_1.png", {-142, 642}, {151, 642}, 120},
    {1, "inset/inset1_2.png", {639, 631}, {308, 631}, 120},
    {1, "inset/inset1_3.png", {576, 400}, {103, 400}, 30},
    {1, "inset/inset1_4.png", {712, 400}, {239, 400}, 30},
    {1, "inset/inset1_5.png", {848, 400}, {375, 400}, 120},
    {1, "inset/inset1_6.png", {240, -113}, {240, 154}, 180},
    {2, "inset/inset2_1.png", {-240, 566}, {240, 566}, 120},
    {2, "inset/inset2_2.png", {720, 222}, {240, 222}, 120},
}};

Scene* InsetScene::scene() {
    Scene* scene = Scene::create();
    if (InsetScene* layer = create()) scene->addChild(layer);
    return scene;
}

InsetScene* InsetScene::create() {
    return initAndAutorelease(new InsetScene());
}

bool InsetScene::init() {
    if (!LayerColor::initWithColor({0, 0, 0, 255})) return false;
    page1_ = Layer::create();
    page2_ = Layer::create();
    addChild(page1_);
    addChild(page2_);
    for (size_t n = 0; n < kPanels.size(); ++n) {
        // A missing picture leaves an empty panel: the story still runs its course.
        Sprite* sprite = Sprite::create(kPanels[n].picture);
        if (!sprite) sprite = Sprite::create();
        sprite->setPosition(kPanels[n].start);
        (kPanels[n].page == 1 ? page1_ : page2_)->addChild(sprite);
        panels_[n] = sprite;
    }
    page2_->setVisible(false);
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
    schedule(&InsetScene::playInset);
    return true;
}

void InsetScene::playInset(float) {
    // The old count is compared, then raised: with a delay of 18 the values 0 to 18 wait, and the
    // step runs on the 20th call.
    if (timer_++ <= delay_) return;
    timer_ = 0;
    runStep();
}

void InsetScene::runStep() {
    // Reached one step after the last panel, so that panel's own delay (or a touch) passes before
    // the story ends.
    if (step_ >= int(kPanels.size())) {
        // Once: the clock stops with the change of scene.
        unschedule(&InsetScene::playInset);
        SceneFlow::storyDone();
        return;
    }
    const Panel& panel = kPanels[size_t(step_)];
    if (panel.page == 2 && !page2_->isVisible()) {
        page1_->setVisible(false);
        page2_->setVisible(true);
    }
    // The slide runs apart from the step clock, so quick touches can have several panels moving at
    // once.
    panels_[size_t(step_)]->runAction(MoveTo::create(kSlideSeconds, panel.end));
    delay_ = panel.delayAfter;
    ++step_;
}

bool InsetScene::onTouchBegan(Touch*, Event*) {
    // One past the delay makes the next comparison in playInset() fail, so several touches within
    // one frame still give a single step.
    timer_ = delay_ + 1;
    return true;
}

void InsetScene::dumpFields(DumpValue& out) const {
    out.set("step", DumpValue::integer(step_));
    out.set("stepTimer", DumpValue::integer(timer_));
    out.set("stepDelay", DumpValue::integer(delay_));
    out.set("page", DumpValue::integer(page2_->isVisible() ? 2 : 1));
}
