// The lose overlay.
#include "battle/LoseLayer.h"

#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "menus/MenuLayout.h"
#include "replay/KeepReplayButton.h"

using namespace engine;

// Dims the running battle, stores its coins and offers two ways on. The constructor keeps the
// scene before init runs, because init attaches the layer to that scene and reads its money. Both
// buttons hand over to SceneFlow, and only when the touch ends, so pressing or dragging alone does
// nothing.
LoseLayer* LoseLayer::create(MainScene* scene) {
    return initAndAutorelease(new LoseLayer(scene));
}

bool LoseLayer::init() {
    if (!initWithColor(Color4B(0, 0, 0, 100))) return false;
    scene->addChild(this, 10001);
    ui::Widget* layout = MenuLayout::load(this, "ZQV_UI/ZQV_UI_lose.ExportJson", 1000);
    MenuLayout::wire(layout, "Button_restart", this, &LoseLayer::buttonRestartCallback);
    if (ui::Button* growup = MenuLayout::wire(layout, "Button_growup", this, &LoseLayer::buttonGrowupCallback)) {
        // Each swing takes 0.3 s, up to 1.2 times the size and back, so one pulse lasts 0.6 s.
        growup->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f))));
    }
    setColor({0, 0, 0});
    setOpacity(100);
    setSetting(IntSetting::money, scene->money);
    isReplayBGM = true;
    KeepReplayButton::addTo(this, scene);
    return true;
}

void LoseLayer::buttonRestartCallback(Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::Ended) SceneFlow::loseRestart();
}

void LoseLayer::buttonGrowupCallback(Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::Ended) SceneFlow::loseUpgrade();
}
