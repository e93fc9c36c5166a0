// The character's beam.
#include "player/MainRoleBullet_laser.h"

#include "actions/Animate.h"
#include "actions/DelayTime.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "battle/CollisionShapes.h"
#include "battle/MainScene.h"
#include "cache/AnimationCache.h"
#include "render/Renderer.h"

using namespace engine;

namespace {

// Builds the beam with its glow and hit effect, and measures it anew on each frame in battle.
// initLaser hangs it on the owner and schedules updateLaserCollisionWithEnemy, which sets
// beamLength from the nearest enemy touched; draw then reads that length. removeSelf stops the
// test at once but leaves the node in place for a short delay. An animation name missing from the
// cache is skipped, so the beam works without that effect.
void play(Node* node, const char* animationName) {
    if (Animation* animation = AnimationCache::shared().getAnimation(animationName)) node->runAction(Animate::create(animation));
}

} // namespace

MainRoleBullet_laser* MainRoleBullet_laser::create(MainScene* scene, Node* owner, const Vec2& position, bool permanent) {
    return initAndAutorelease(new MainRoleBullet_laser(scene, owner, position, permanent),
                              [](MainRoleBullet_laser* b) { return b->initLaser(); });
}

bool MainRoleBullet_laser::initLaser() {
    if (!initWithFile("mainRoleLaser_01.png")) return false;
    // Empty and hidden until the first collision test has found a length, so that no full-length
    // beam flashes through an enemy.
    setTextureRect(Rect());
    setVisible(false);
    setAnchorPoint({0.5f, 0});
    setPosition(position_);
    owner->addChild(this, 1000);
    play(this, "mainRoleLaserAnimation");
    if (scene) scene->roleLaserList.pushBack(this);

    head = Sprite::create();
    head->setPosition(45, 10);
    addChild(head, 2000);
    play(head, "laserEffectAnimation");
    hit = Sprite::create();
    hit->setPositionX(45);
    addChild(hit);
    play(hit, "laserHurtAnimation");

    active_ = true;
    if (scene) {
        schedule(&MainRoleBullet_laser::updateLaserCollisionWithEnemy);
    } else {
        // Nothing to hit in a preview: the beam shows at once at its full length.
        beamLength = kLength;
        setTextureRect(Rect(0, 0, kWidth, kLength));
        setVisible(true);
        hit->setPositionY(kLength);
    }
    if (!permanent_) scheduleOnce(&MainRoleBullet_laser::removeSelf, 0.45f);
    return true;
}

std::vector<Rect> MainRoleBullet_laser::enemyRects(Node* enemy) {
    auto* armature = static_cast<Enemy_Armature*>(enemy);
    return CollisionShapes(*armature, armature->getBoundingRect()).rects();
}

bool MainRoleBullet_laser::hurtEnemy(Node* enemy) {
    auto* armature = static_cast<Enemy_Armature*>(enemy);
    return armature->state != ENEMY_DEAD && armature->collisionWithFatalBullet(1);
}

void MainRoleBullet_laser::updateLaserCollisionWithEnemy(float) {
    Vec2 origin = getParent()->convertToWorldSpace(getPosition());
    // The tested column is 8 wide, far narrower than the drawn 89: a beam at x 240 touches only
    // what reaches 236 to 244.
    Rect beam(origin.x - 4, origin.y, 8, kLength);
    float length = kLength;
    Enemy_Armature* nearest = nullptr;
    for (Enemy_Armature* enemy : scene->enemyList) {
        for (const Rect& rect : enemyRects(enemy)) {
            if (!rect.intersectsRect(beam)) continue;
            // Measured to the bottom middle of the box, not straight up: from (240, 100) to a box
            // with middle x 270 and bottom 500 it is about 401, not 400.
            float distance = origin.distance({rect.getMidX(), rect.getMinY()});
            if (distance < length) {
                length = distance;
                nearest = enemy;
            }
            // The first box that touches the beam stands for the whole enemy; its later boxes are
            // not compared.
            break;
        }
    }
    if (nearest && hurtEnemy(nearest)) {
        // Erased only after the loop, since erasing inside would change the list being walked. The
        // beam keeps its previous length for this frame and is measured again on the next.
        scene->enemyList.eraseObject(nearest);
        return;
    }
    beamLength = length;
    setTextureRect(Rect(0, 0, kWidth, length));
    setVisible(true);
    hit->setPositionY(length);
}

void MainRoleBullet_laser::removeSelf(float) {
    removeSelf();
}

void MainRoleBullet_laser::removeSelf() {
    // The timer and an outside call can both end the beam; the second one must not start another
    // removal.
    if (!active_) return;
    active_ = false;
    unschedule(&MainRoleBullet_laser::updateLaserCollisionWithEnemy);
    setVisible(false);
    runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
}

void MainRoleBullet_laser::draw(Renderer& renderer, const RenderState& state) {
    Texture* texture = getTexture();
    if (!texture || state.opacity == 0) return;
    // Source and target have the same size, so a shorter beam is cut off, not squeezed.
    renderer.drawTexture(*texture, Rect(0, 0, kWidth, beamLength), Size(kWidth, beamLength), state.world,
                         Color4B(state.color, state.opacity), isFlippedX(), isFlippedY());
}
