// The revive offer.
#include "battle/ReviveLayerUI.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "app/GameFlags.h"
#include "app/Global.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "battle/LoseLayer.h"
#include "battle/MainScene.h"
#include "cache/TextureCache.h"
#include "player/MainRole_Armature.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LayoutReader.h"

#include <string>

using namespace engine;

namespace {

// The setting is read at each call, so a change to it takes effect with the next sound. The music
// calls in this class do not go through this check.
void effect(const char* file) {
    if (getSetting(BoolSetting::sound)) AudioEngine::shared().playEffect(file);
}

// The file name comes from the number, so 4 loads reviveNum4.png. tick() passes 4 down to 0, so a
// picture for 0 is needed too. When a texture fails to load, the sprite keeps its last picture.
void showCountdown(Sprite* sprite, int seconds) {
    std::string name = "reviveNum" + std::to_string(seconds) + ".png";
    if (Texture* texture = TextureCache::shared().addImage(name)) sprite->setTexture(texture);
}

} // namespace

ReviveLayerUI* ReviveLayerUI::create(MainScene* scene) {
    return initAndAutorelease(new ReviveLayerUI(scene));
}

bool ReviveLayerUI::init() {
    if (!Layer::init()) return false;
    reviveCount = 5;
    if (ui::Widget* layout = ui::LayoutReader::shared().widgetFromFile("ZQV_UI/ZQV_UI_revive.ExportJson")) {
        addChild(layout);
        if (auto* button = dynamic_cast<ui::Button*>(ui::seekWidgetByName(layout, "Button_bcbs"))) {
            button->addTouchEventListener(
                [this](Ref* sender, ui::Widget::TouchEventType type) { buttonGetCallback(sender, type); });
        }
    }
    // The layer adds itself to the scene here, so whoever calls create() must not add it again.
    scene->addChild(this, 10004);
    countdownSprite = Sprite::create("reviveNum5.png");
    if (countdownSprite) {
        countdownSprite->setPosition(385, 408);
        addChild(countdownSprite);
    }
    return true;
}

void ReviveLayerUI::runMyAction() {
    isInReviveLayer = true;
    setVisible(true);
    effect("sound/dead.mp3");
    AudioEngine::shared().pauseBackgroundMusic();
    if (countdownSprite) showCountdown(countdownSprite, 5);
    reviveCount = 5;
    // The delay comes first in the sequence, so the 5 stays up for a full second before the first
    // tick. The action repeats until getCallback() stops it or the layer is removed.
    runAction(RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([this] { tick(); }))));
}

void ReviveLayerUI::tick() {
    // count holds the value before the decrement. The first tick has count 5 and shows 4, the
    // fifth has count 1 and shows 0, and the sixth has count 0 and falls through to the ending.
    int count = reviveCount--;
    if (count > 0) {
        if (countdownSprite) showCountdown(countdownSprite, reviveCount);
        effect("sound/daojishi.mp3");
        return;
    }
    // Out of time: the offer goes before the lose overlay comes, so the two never show together.
    retain();
    // The retain above keeps this object alive when the scene lets go of it, because the lines
    // below still read its members.
    removeFromParentAndCleanup(true);
    isInReviveLayer = false;
    if (MainRole_Armature* role = scene->mainRole) {
        role->unscheduleAllCallbacks();
        role->stopAllActions();
        if (role->reviveOffer.is(this)) role->reviveOffer.reset(); // gone with this frame's pool
    }
    setSetting(IntSetting::life, 1);
    LoseLayer::create(scene);
    autorelease(); // the countdown action that called this is still running
}

void ReviveLayerUI::buttonGetCallback(Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::Ended) getCallback();
}

// The layer is only hidden, not removed, so runMyAction() can show it again and resets the number
// and picture itself. Stopping the actions matters: a countdown left running on the hidden layer
// would still reach the lose overlay.
void ReviveLayerUI::getCallback() {
    isInPause = false;
    isInReviveLayer = false;
    Global::setAllPause(scene, false);
    AudioEngine::shared().resumeBackgroundMusic();
    if (MainRole_Armature* role = scene->mainRole) {
        role->reviveAndRunAction();
        role->lives = 3;
    }
    scene->setLabelLife();
    setVisible(false);
    stopAllActions();
}
