// The dialogue arrow.
#include "field/NextSpeak.h"

#include "actions/Animate.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "cache/AnimationCache.h"

using namespace engine;

// Shows a looping or one-off cached animation at a fixed point above the battle; init adds the
// sprite to the scene itself, and a missing cached animation leaves it in place without frames
// instead of failing the creation.
NextSpeak* NextSpeak::create(MainScene* scene, const Vec2& position) {
    return initAndAutorelease(new NextSpeak(scene, position));
}

bool NextSpeak::init() {
    if (!Sprite::init()) return false;
    setPosition(position_);
    scene->addChild(this, 10004);
    if (Animation* animation = AnimationCache::shared().getAnimation("nextSpeakAnimation")) {
        runAction(Animate::create(animation));
    }
    return true;
}
