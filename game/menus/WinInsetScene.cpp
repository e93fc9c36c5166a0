/*
 * Plays a closing picture story over an opaque black layer and waits for a tap on one of two
 * buttons. init only schedules addInset, which builds all the panels at their start positions,
 * hangs the buttons on the last one and starts the chain. From there slideIn moves one panel and
 * queues itself for the next until the kPanels table runs out. That table decides pictures, paths
 * and timing, while panels_ holds the sprites at the same indexes. Both buttons end in
 * backCallback, which hands over to SceneFlow once.
 */
#include "menus/WinInsetScene.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "automation/DumpValue.h"
#include "base/Create.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

using namespace engine;

// Row order is slide order, and each panel moves along one axis only. slideIn does not use the
// last row's pause, because nothing follows that panel.
const std::array<WinInsetScene::Panel, 6> WinInsetScene::kPanels{{
    {"WinInsetScene/winInsetScene_01.png", {-123, 636}, {136, 636}, 0.5f},
    {"WinInsetScene/winInsetScene_02.png", {242, 890}, {242, 674}, 0.5f},
    {"WinInsetScene/winInsetScene_03.png", {617, 636}, {330, 636}, 1.0f},
    {"WinInsetScene/winInsetScene_04.png", {240, 880}, {240, 584}, 2.0f},
    {"WinInsetScene/winInsetScene_05.png", {-232, 378}, {239, 378}, 2.0f},
    {"WinInsetScene/winInsetScene_06.png", {710, 141}, {239, 141}, 3.0f},
}};

// If the layer cannot be made, the caller still gets a scene, just an empty one.
Scene* WinInsetScene::scene() {
    Scene* scene = Scene::create();
    if (WinInsetScene* layer = create()) scene->addChild(layer);
    return scene;
}

WinInsetScene* WinInsetScene::create() {
    return initAndAutorelease(new WinInsetScene());
}

bool WinInsetScene::init() {
    if (!LayerColor::initWithColor({0, 0, 0, 255})) return false;
    isReplayBGM = true;
    scheduleOnce(&WinInsetScene::addInset, kFirstDelay);
    return true;
}

void WinInsetScene::addInset(float) {
    Layer* panels = Layer::create();
    addChild(panels);
    addChild(Layer::create());
    for (size_t n = 0; n < kPanels.size(); ++n) {
        Sprite* sprite = Sprite::create(kPanels[n].picture);
        // An empty sprite stands in for a picture that fails to load, so slideIn has a node to
        // move at this index and the chain goes on.
        if (!sprite) sprite = Sprite::create();
        sprite->setPosition(kPanels[n].start);
        panels->addChild(sprite);
        panels_[n] = sprite;
    }
    // The buttons ride on the last panel, so they arrive with it.
    const std::pair<const char*, const char*> buttons[] = {{"Button_ok", "WinInsetScene/winInsetScene_07.png"},
                                                           {"Button_map", "WinInsetScene/winInsetScene_08.png"}};
    // Measured in the last panel's own space, since the buttons become its children.
    const Vec2 places[] = {{305, 25}, {168, 25}};
    for (size_t n = 0; n < 2; ++n) {
        ui::Button* button = ui::Button::create(buttons[n].second, buttons[n].second);
        button->setName(buttons[n].first);
        button->setPosition(places[n]);
        panels_.back()->addChild(button);
        MenuLayout::wire(static_cast<ui::Widget*>(button), this, &WinInsetScene::backCallback);
    }
    slideIn(0);
}

void WinInsetScene::slideIn(int index) {
    const Panel& panel = kPanels[size_t(index)];
    // A count, not an index: index 0 makes it 1.
    started_ = index + 1;
    panels_[size_t(index)]->runAction(MoveTo::create(kSlideSeconds, panel.end));
    // The chain's clock runs on this layer, so its callback reaches only the node it runs on.
    if (index + 1 < int(kPanels.size())) {
        // The wait covers this panel's slide plus its pause, so the first gap is 0.3 + 0.5 = 0.8
        // s. Counted from addInset, the panels start at about 0, 0.8, 1.6, 2.9, 5.2 and 7.5 s, and
        // the last one rests at 7.8 s.
        runAction(Sequence::create(DelayTime::create(kSlideSeconds + panel.pauseAfter),
                                   CallFunc::create([this, index] { slideIn(index + 1); })));
    }
}

void WinInsetScene::backCallback(Ref*, MenuLayout::TouchType type) {
    if (type != MenuLayout::TouchType::Ended || leaving_) return;
    // One way out: the second button during the fade starts no second one.
    leaving_ = true;
    SceneFlow::endingBack();
}

void WinInsetScene::dumpFields(DumpValue& out) const {
    out.set("panelsStarted", DumpValue::integer(started_));
    out.set("leaving", DumpValue::boolean(leaving_));
}
