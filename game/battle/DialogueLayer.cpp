// The dialogue's backdrop.
#include "battle/DialogueLayer.h"

#include "base/Create.h"
#include "battle/MainScene.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

using namespace engine;

// Lays a touchable layout over the battle scene and, as soon as a press on it begins, clears the
// scene's speakTicks and calls its speakFinishCallback.
DialogueLayer* DialogueLayer::create(MainScene* scene) {
    return initAndAutorelease(new DialogueLayer(scene));
}

bool DialogueLayer::init() {
    if (!scene || !Layer::init()) return false;
    if (ui::Widget* layout = ui::LayoutReader::shared().widgetFromFile("ZQV_UI/ZQV_UI_dialogue.ExportJson")) {
        layout->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::Began) touchCallback();
        });
        addChild(layout, 1000);
    }
    scene->addChild(this, 10004);
    return true;
}

void DialogueLayer::touchCallback() {
    // The callback can close the dialogue, so the counter is cleared first and the layer's members
    // are not read afterwards.
    scene->speakTicks = 0;
    scene->speakFinishCallback();
}
