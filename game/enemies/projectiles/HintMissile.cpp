// The falling missile's marker and guide line.
#include "enemies/projectiles/HintMissile.h"
#include "enemies/projectiles/EnemyBulletUpMissile.h"

#include "battle/MainScene.h"

#include "actions/FadeTo.h"
#include "actions/Repeat.h"
#include "actions/Sequence.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {
// Announces a falling missile, then launches it. initHint adds the marker hidden and sets a
// one-time timer; addThis shows it with its guide line and starts the movement. When that
// completes, animationEvent creates the missile and hands itself over, so that the missile can
// call removeSelf later.
constexpr float kMarkerY = 771, kBigMarkerY = 762;
constexpr int kLineZ = 10001;
} // namespace

HintMissile* HintMissile::create(MainScene* scene, int kind, const Vec2& position, float missileSpeed, float delay) {
    return initAndAutorelease(new HintMissile(scene, kind, position, missileSpeed),
                              [delay](HintMissile* h) { return h->initHint(delay); });
}

bool HintMissile::initHint(float delay) {
    // Refusing a null scene here lets the later callbacks use it without a test.
    if (!scene || !Armature::init("ZQV_Effect_Armature1")) return false;
    setVisible(false);
    setPosition(missilePosition);
    // Depth follows x: a marker at x 240 gets z 10240, so markers further right are drawn over
    // those to their left.
    scene->addChild(this, static_cast<int>(missilePosition.x + 10000));
    scheduleOnce(&HintMissile::addThis, delay);
    return true;
}

void HintMissile::addThis(float) {
    setVisible(true);
    getAnimation()->playWithIndex(1);
    getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    line = Sprite::create("xian2.png");
    if (line) {
        line->setOpacity(50);
        line->setAnchorPoint({0.5f, 1.0f});
        line->setPosition(missilePosition.x, kMarkerY);
        // Two rounds of 0.2 s up and 0.2 s down blink for 0.8 s. The line then stays faint at
        // opacity 40 until removeSelf.
        line->runAction(Repeat::create(Sequence::create(FadeTo::create(0.2f, 255), FadeTo::create(0.2f, 40)), 2));
        scene->addChild(line, kLineZ);
    }
    if (kind == 0) {
        setScale(1.2f);
        setPosition(missilePosition.x, kBigMarkerY);
        if (line) line->setScaleX(2);
    } else {
        setPosition(missilePosition.x, kMarkerY);
    }
    if (scene->soundOn) AudioEngine::shared().playEffect("sound/daodansheng.ogg");
}

void HintMissile::animationEvent(Armature*, MovementEventType type, const std::string&) {
    // The launched flag keeps a repeated completion from starting a second missile.
    if (type != MovementEventType::Complete || launched) return;
    launched = true;
    // The missile's flag runs the other way from a plain copy: kind 0 gives small 0, and kinds 1
    // or 3 both give 1.
    EnemyBulletUpMissile::create(scene, missilePosition, 0, missileSpeed, kind == 0 ? 0 : 1, this);
}

void HintMissile::removeSelf() {
    // The line is a child of the scene, not of the marker, so it must be removed separately.
    if (line) line->removeFromParentAndCleanup(true);
    line = nullptr;
    removeFromParentAndCleanup(true);
}
