// The homing bullet.
#include "player/MainRoleBulletTrace.h"

#include "base/Create.h"
#include "battle/MainScene.h"
#include "scene/MotionStreak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace engine;

namespace {

// Flies the homing bullet as a set of scheduled callbacks that take over from one another.
// updateRotationAndMove turns the bullet through its launch loop, then starts seekEnemy, which
// chooses a target and switches between move with seekRotation (chasing) and move1 (straight on).
// seekRotation only decides the turning direction in turnStep; move applies it. The streak is a
// sibling of the bullet, not its child, so onUpdate must carry it along and removeSelf must take
// it away.
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

struct Trail {
    int damage;
    const char* texture;
    float stroke;
};
constexpr Trail kTrails[] = {{30, "streak1.png", 14}, {40, "streak2.png", 21}, {50, "streak3.png", 28}};

} // namespace

MainRoleBulletTrace* MainRoleBulletTrace::create(MainScene* scene, const Vec2& position, float angle, float speed, int spinStep,
                                                 int damage, const std::string& picture) {
    return initAndAutorelease(new MainRoleBulletTrace(scene, nullptr, position, angle, speed, spinStep, damage, picture),
                              [](MainRoleBulletTrace* b) { return b->initTrace(); });
}

MainRoleBulletTrace* MainRoleBulletTrace::createPreview(Node* panel, const Vec2& position, float angle, float speed, int spinStep,
                                                        int damage, const std::string& picture) {
    return initAndAutorelease(new MainRoleBulletTrace(nullptr, panel, position, angle, speed, spinStep, damage, picture),
                              [](MainRoleBulletTrace* b) { return b->initTrace(); });
}

bool MainRoleBulletTrace::initTrace() {
    if (!initBullet(picture_, MainRoleBulletFlight::Angled)) return false;
    aimPoint = {0, 0};
    turnStep = 0;
    damage = damage_;
    noHitEffect = false;
    setLocalZOrder(1000);
    // initBullet has already scheduled move or move1, which runs beside this callback, so the
    // bullet covers two steps of speed a frame during the launch loop; turnStep 0 keeps move from
    // steering meanwhile.
    schedule(&MainRoleBulletTrace::updateRotationAndMove);
    marker = Sprite::create();
    marker->setPosition(9, 0);
    addChild(marker);
    for (const Trail& trail : kTrails) {
        // A damage value without a row here leaves streak null, and the bullet flies without a
        // trail.
        if (trail.damage != damage) continue;
        streak = MotionStreak::create(0.3f, 7, trail.stroke, Color3B{255, 255, 255}, trail.texture);
        streak->setPosition(getPosition()); // the trail starts at the bullet, not at the origin
        (preview_ ? preview_ : scene)->addChild(streak.get(), 100);
    }
    schedule(&MainRoleBulletTrace::onUpdate);
    return true;
}

bool MainRoleBulletTrace::flyAlongRotation() {
    float radians = getRotation() * kRadiansPerDegree;
    setPosition(getPositionX() + speed * std::sin(radians), getPositionY() + speed * std::cos(radians));
    return getPositionY() < -500 || getPositionY() > 1500 || getPositionX() < -500 || getPositionX() > 1000;
}

void MainRoleBulletTrace::leave() {
    if (scene) scene->roleBulletList.eraseObject(this);
    removeSelf();
}

Enemy_Armature* MainRoleBulletTrace::listedTarget() const {
    Enemy_Armature* chased = target.get();
    return chased && scene->enemyList.contains(chased) ? chased : nullptr;
}

void MainRoleBulletTrace::updateRotationAndMove(float) {
    float rotation = getRotation() + static_cast<float>(spinStep);
    // Ends the loop on the first frame past a full turn: 350 with step 20 gives 370, and 10 with
    // step -20 gives -10. The bullet then points straight up. A spinStep of 0 would not end it.
    if ((spinStep > 0 && rotation > 360) || (spinStep < 0 && rotation < 0)) {
        unschedule(&MainRoleBulletTrace::updateRotationAndMove);
        // A preview bullet looks for nothing: its own straight flight goes on.
        if (scene) schedule(&MainRoleBulletTrace::seekEnemy, 0.1f);
        rotation = 0;
    }
    setRotation(rotation);
    if (flyAlongRotation()) leave();
}

void MainRoleBulletTrace::move(float) {
    Vec2 tail = marker->convertToWorldSpace({0, 0});
    // Measures how well the nose points at the target: with the tail 130 away and the nose 100, d
    // is 30 and the course holds; flying side on, d is near 0 and the bullet turns. d cannot
    // exceed the distance from nose to marker, so a picture where that is under 24 would turn on
    // every frame. The marker is in world space and the rest in the scene's, so the two must
    // coincide.
    float d = aimPoint.distance(tail) - aimPoint.distance(getPosition());
    if (d < 24) setRotation(getRotation() + static_cast<float>(turnStep));
    if (flyAlongRotation()) {
        scene->roleBulletList.eraseObject(this);
        removeSelf(); // with its trail, which would otherwise stay in the scene
    }
}

void MainRoleBulletTrace::move1(float) {
    bool outside = flyAlongRotation();
    // A preview bullet flies straight up after its loop and leaves its panel above y 900.
    if (scene ? outside : getPositionY() > 900) leave();
}

void MainRoleBulletTrace::seekEnemy(float) {
    // A target is kept while it stays listed, even if another enemy comes nearer.
    if (listedTarget()) return;
    if (!scene->enemyList.empty()) {
        schedule(&MainRoleBullet::move);
        unschedule(&MainRoleBullet::move1);
        stopAllActions();
        float best = 3000;
        for (Enemy_Armature* enemy : scene->enemyList) {
            float distance = enemy->getPosition().distance(getPosition());
            if (distance < best) {
                best = distance;
                target = enemy;
            }
        }
        schedule(&MainRoleBulletTrace::seekRotation);
    } else {
        // This callback itself stays scheduled, so the chase resumes when an enemy appears.
        unschedule(&MainRoleBulletTrace::seekRotation);
        unschedule(&MainRoleBullet::move);
        schedule(&MainRoleBullet::move1);
    }
}

void MainRoleBulletTrace::seekRotation(float) {
    Node* chased = listedTarget();
    if (!chased) return;
    Vec2 aim = chased->getPosition() + Vec2{0, chased->getContentSize().height * 0.5f};
    if (aim == aimPoint) return;
    // Stored before the sideways shift below, so the check above compares like with like, and move
    // steers by the unshifted point.
    aimPoint = aim;
    Vec2 m = marker->convertToWorldSpace({0, 0});
    if (aim.x > m.x + 60)
        aim.x += chased->getContentSize().width * 0.5f;
    else if (aim.x < m.x - 60)
        aim.x -= chased->getContentSize().width * 0.5f;
    // The angle from the vertical, 0 to 90 degrees, without its side. An aim level with the marker
    // makes the divisor 0; both branches below skip that case and turnStep stays 20.
    bearing = std::atan(std::fabs(aim.x - m.x) / std::fabs(aim.y - m.y)) * 57.29578f;
    float rotation = getRotation();
    if (rotation < -180)
        rotation += 360;
    else if (rotation > 180)
        rotation -= 360;
    setRotation(rotation);
    turnStep = 20;
    if (aim.x > m.x && aim.y != m.y) {
        float wanted = aim.y > m.y ? bearing : 180 - bearing;
        // Turns clockwise only when that is the shorter way: for a wanted 30, rotations between
        // -150 and 30 add 20 a frame, while 90 subtracts 20.
        if (!(wanted - 180 < rotation && rotation < wanted)) turnStep = -20;
        bearing = wanted;
    } else if (aim.x < m.x && aim.y != m.y) {
        float wanted = aim.y > m.y ? -bearing : bearing - 180;
        // The mirror case: for a wanted -30, rotations between -30 and 150 turn back by 20, and
        // -90 goes forward.
        if (wanted < rotation && rotation < wanted + 180) turnStep = -20;
        bearing = wanted;
    }
}

void MainRoleBulletTrace::onUpdate(float) {
    if (streak) streak->setPosition(getPosition());
}

void MainRoleBulletTrace::removeSelf() {
    if (streak) {
        streak->removeFromParentAndCleanup(true);
        streak = nullptr;
    }
    MainRoleBullet::removeSelf();
}
