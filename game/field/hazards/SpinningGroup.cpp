// The fan and saw blade groups.
#include "field/hazards/SpinningGroup.h"

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "enemies/projectiles/EnemyBulletKinds.h"

using namespace engine;

FengShanNode* FengShanNode::create(MainScene* scene, const Vec2& position) {
    return initAndAutorelease(new FengShanNode(kSpinningGroupKinds[0], scene, position, false));
}

JuNode* JuNode::create(MainScene* scene, const Vec2& position, bool big) {
    return initAndAutorelease(new JuNode(kSpinningGroupKinds[1], scene, position, big));
}

bool SpinningGroup::init() {
    if (!Node::init()) return false;
    const char* picture = kind_->picture;
    for (int n = 0; n < kind_->blades; ++n) {
        // Offsets are measured from the group's centre. The saw has only two blades, so its third
        // offset, 0, is not read.
        const float x = kind_->offsets[size_t(n)];
        // The shadow comes first because the blade takes it as an argument. Both become children
        // of the group, so the group's turn, fall and scale carry them along.
        EnemyBullet14_Shadow* shadow = EnemyBullet14_Shadow::create(scene, {x, 0}, 0, -2, picture);
        EnemyBullet14* blade = EnemyBullet14::create(scene, {x, 5}, 0, -2, shadow, picture);
        if (shadow) addChild(shadow);
        if (blade) addChild(blade);
    }
    setPosition(position_);
    scene->addChild(this, 1501);
    runAction(RepeatForever::create(RotateBy::create(kSecondsPerTurn, 360)));
    schedule(&SpinningGroup::move);
    // Scaling the group spreads the blades as well as enlarging them: the big saw's offsets of 70
    // become 105 on screen.
    if (big) setScale(kind_->bigScale);
    return true;
}

void SpinningGroup::move(float) {
    // The step is per call and ignores the elapsed time, so the fall speed follows the frame rate.
    setPosition(getPositionX(), getPositionY() - kFall);
    if (getPositionY() < kFloor) removeFromParentAndCleanup(true);
}
