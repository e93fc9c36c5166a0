/*
 * Plays the splash as a chain of actions in which the end of one move starts the next. logo2
 * slides in from the left, its callback brings logo1 down, and logo1's callback bounces both. The
 * chain takes about 2.03 s (0.686 + 0.2085 + 0.14 + 1) and ends in SceneFlow::splashDone.
 */
#include "app/LogoScene.h"
#include "base/Create.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseBackInOut.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "app/SceneFlow.h"
#include "audio/AudioEngine.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

Scene* LogoScene::scene() {
    Scene* scene = Scene::create();
    if (LogoScene* layer = create()) scene->addChild(layer);
    return scene;
}

LogoScene* LogoScene::create() {
    return initAndAutorelease(new LogoScene());
}

bool LogoScene::init() {
    if (!LayerColor::initWithColor({255, 255, 255, 255})) return false;
    AudioEngine& audio = AudioEngine::shared();
    audio.preloadEffect("sound/logo1.mp3");
    audio.preloadEffect("sound/logo2.mp3");
    logo1_ = Sprite::create("logo1.png");
    logo2_ = Sprite::create("logo2.png");
    if (!logo1_ || !logo2_) {
        // Without the pictures there is nothing to show: go straight on.
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(SceneFlow::splashDone)));
        return true;
    }
    logo1_->setPosition(240, 918);
    logo2_->setPosition(-240, 359);
    addChild(logo1_);
    addChild(logo2_);
    audio.playEffect("sound/logo1.mp3");
    logo2_->runAction(Sequence::create(EaseBackInOut::create(MoveTo::create(0.6857143f, {240, 359})),
                                       CallFunc::create([this] { logo2Arrived(); })));
    return true;
}

void LogoScene::logo2Arrived() {
    AudioEngine::shared().playEffect("sound/logo2.mp3");
    logo1_->runAction(Sequence::create(MoveTo::create(0.2085f, {240, 501}), CallFunc::create([this] { logo1Arrived(); })));
}

void LogoScene::logo1Arrived() {
    // Down 70 and back up 70 in 0.14 s, so both pictures end where they started. Only logo2's
    // sequence carries the one-second wait and the hand-over, so splashDone is called once.
    logo1_->runAction(Sequence::create(MoveBy::create(0.07f, {0, -70}), MoveBy::create(0.07f, {0, 70})));
    logo2_->runAction(Sequence::create(MoveBy::create(0.07f, {0, -70}), MoveBy::create(0.07f, {0, 70}), DelayTime::create(1),
                                       CallFunc::create(SceneFlow::splashDone)));
}

void LogoScene::onExit() { LayerColor::onExit(); }
