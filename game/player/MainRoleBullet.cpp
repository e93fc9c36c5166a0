// The straight bullets and the table of their kinds.
#include "player/MainRoleBullet.h"

#include "battle/MainScene.h"

#include <cmath>
#include <numbers>

using namespace engine;

// Holds the table of bullet kinds and the flight that the straight ones share. initBullet loads
// the picture, places the bullet and hands it to the scene with move, or to a preview panel with
// move1; either one then steps it once a frame until isOffScreen reports that it has left. Rows
// are found by position, kind 1 at index 0, so their order must follow the kind numbers.
const std::array<MainRoleBulletKind, 18> kMainRoleBulletKinds = {{
    {"MainRoleBullet1", "bear_bullet_2_1.png", 2, MainRoleBulletFlight::Upright},
    {"MainRoleBullet2", "bear_bullet_3_1.png", 1, MainRoleBulletFlight::Upright},
    {"MainRoleBullet3", "bear_bullet_4_1.png", 3, MainRoleBulletFlight::Upright},
    {"MainRoleBullet4", "bear_bullet_5_1.png", 2, MainRoleBulletFlight::Angled},
    {"MainRoleBullet5", "bear_bullet_6_1.png", 4, MainRoleBulletFlight::Angled},
    {"MainRoleBullet6", "bear_bullet_7_1.png", 2, MainRoleBulletFlight::Angled},
    {"MainRoleBullet7", "bear_bullet_8_1.png", 4, MainRoleBulletFlight::Angled},
    {"MainRoleBullet8", "bear_bullet_9_1.png", 6, MainRoleBulletFlight::Angled},
    {"MainRoleBullet9", "bear_bullet_10_1.png", 4, MainRoleBulletFlight::Angled},
    {"MainRoleBullet10", "bear_bullet_11_1.png", 8, MainRoleBulletFlight::Angled},
    {"MainRoleBullet11", "bear_bullet_12_1.png", 1, MainRoleBulletFlight::Angled},
    {"MainRoleBullet12", "bear_bullet_13_1.png", 3, MainRoleBulletFlight::Angled},
    {"MainRoleBullet13", "bear_bullet_14_1.png", 8, MainRoleBulletFlight::Angled},
    {"MainRoleBullet14", "bear_bullet_15_1.png", 5, MainRoleBulletFlight::Angled},
    {"MainRoleBullet15", "bear_bullet_16_1.png", 10, MainRoleBulletFlight::Angled},
    {"MainRoleBullet16", "bear_bullet_17_1.png", 4, MainRoleBulletFlight::Spinning},
    {"MainRoleBullet17", "bear_bullet_18_1.png", 12, MainRoleBulletFlight::Upright},
    {"MainRoleBullet18", "bear_bullet_19_1.png", 16, MainRoleBulletFlight::Upright},
}};

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
}

bool MainRoleBullet::initBullet(const std::string& picture, MainRoleBulletFlight flight) {
    if (!initWithFile(picture)) return false;
    float radians = angle_ * kRadiansPerDegree;
    Vec2 start = position_;
    if (flight == MainRoleBulletFlight::Spinning) {
        setAnchorPoint({0.5f, 0.5f});
    } else {
        setAnchorPoint({0.5f, 1.0f});
        if (flight == MainRoleBulletFlight::Angled) {
            // The climb stays at speed and only the sideways part follows the tilt: speed 10 at 45
            // degrees gives about 10 across for 10 up.
            xStep = speed * std::tan(radians);
            // The anchor is the top edge, so tilting swings the tail aside by height × sin(angle);
            // this shift puts the tail back at the requested x. A picture 40 high at 30 degrees
            // moves 20 to the right.
            start.x += getContentSize().height * std::sin(radians);
        }
    }
    setPosition(start);
    if (preview_) {
        preview_->addChild(this, 6);
        if (flight != MainRoleBulletFlight::Spinning) schedule(&MainRoleBullet::move1);
    } else {
        scene->addChild(this, 6);
        // The spinning kind joins its own list (MainRoleBullet16).
        if (flight != MainRoleBulletFlight::Spinning) {
            scene->roleBulletList.pushBack(this);
            schedule(&MainRoleBullet::move);
        }
    }
    setRotation(angle_);
    return true;
}

bool MainRoleBullet::isOffScreen() const {
    return getPositionY() > 900 || getPositionX() < -100 || getPositionX() > 580;
}

void MainRoleBullet::move(float) {
    setPosition(getPositionX() + xStep, getPositionY() + speed);
    if (isOffScreen()) {
        // Unlisted first, so that the list does not keep a bullet that has left its parent;
        // removeSelf comes last because it can release the bullet.
        scene->roleBulletList.eraseObject(this);
        removeSelf();
    }
}

void MainRoleBullet::move1(float) {
    setPosition(getPositionX() + xStep, getPositionY() + speed);
    if (isOffScreen()) removeSelf();
}

void MainRoleBullet::removeSelf() {
    removeFromParentAndCleanup(true);
}

Rect MainRoleBullet::getMyBoundingBox() const {
    // Position minus anchor offset is the lower left corner: a 20 by 40 picture at (100, 200),
    // anchored at its top centre, starts at (90, 160).
    return Rect(getPosition() - getAnchorPointInPoints(), getContentSize());
}
