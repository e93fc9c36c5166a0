// The player character's straight bullets: the base MainRoleBullet and its kinds
// MainRoleBullet1 … MainRoleBullet18, which differ only by picture, damage and way of flying
// (one row each in kMainRoleBulletKinds). Upright kinds fly straight up whatever their tilt,
// angled kinds drift sideways by speed × tan(angle); both join roleBulletList. The spinning
// kind 16 has its own class (MainRoleBullet16.h) and joins spinBulletList.
#pragma once

#include "base/Create.h"
#include "base/Rect.h"
#include "scene/Sprite.h"

#include <array>
#include <string>

class MainScene;

/// How a kind is built and flies.
enum class MainRoleBulletFlight { Upright, Angled, Spinning };

struct MainRoleBulletKind {
    const char* name;
    const char* picture;
    int damage;
    MainRoleBulletFlight flight;
};

/// The eighteen kinds, MainRoleBullet1 first.
extern const std::array<MainRoleBulletKind, 18> kMainRoleBulletKinds;

class MainRoleBullet : public engine::Sprite {
public:
    /// Straight flight in battle, every frame: leaves roleBulletList and the scene off screen.
    virtual void move(float dt);
    /// The same flight in a preview panel, without the list.
    virtual void move1(float dt);
    /// Removes the bullet from its parent with clean-up.
    virtual void removeSelf();
    /// The bullet's picture rectangle in its parent's space, unrotated.
    engine::Rect getMyBoundingBox() const;
    const char* className() const override { return "MainRoleBullet"; }

    MainScene* scene = nullptr;
    int damage = 0;
    float speed = 0;
    float xStep = 0;
    bool noHitEffect = false;

protected:
    /// A battle bullet for `scene`; `preview` is the panel of a preview bullet (then scene is null).
    MainRoleBullet(MainScene* owner, engine::Node* preview, const engine::Vec2& position, float angle, float bulletSpeed)
        : scene(owner), speed(bulletSpeed), preview_(preview), position_(position), angle_(angle) {}
    /// Loads `picture`, places, adds and lists the bullet the way `flight` says.
    bool initBullet(const std::string& picture, MainRoleBulletFlight flight);
    bool isOffScreen() const;

    engine::Node* preview_;
    engine::Vec2 position_;
    float angle_;
};

/// One straight kind: `Kind` is its number in kMainRoleBulletKinds (1 to 18, not 16).
template <int Kind> class MainRoleBulletOf : public MainRoleBullet {
    static_assert(Kind >= 1 && Kind <= 18 && Kind != 16, "kind 16 spins and has its own class");

public:
    static const MainRoleBulletKind& kind() { return kMainRoleBulletKinds[Kind - 1]; }
    /// A bullet flying from `position` at `angle` degrees (clockwise from up), `speed` points a
    /// frame, added to `scene` and to its roleBulletList.
    static MainRoleBulletOf* create(MainScene* scene, const engine::Vec2& position, float angle, float speed) {
        return make(new MainRoleBulletOf(scene, nullptr, position, angle, speed));
    }
    /// A bullet of the character-select preview, added to `panel` and kept in no list.
    static MainRoleBulletOf* createPreview(engine::Node* panel, const engine::Vec2& position, float angle, float speed) {
        return make(new MainRoleBulletOf(nullptr, panel, position, angle, speed));
    }
    const char* className() const override { return kind().name; }

private:
    using MainRoleBullet::MainRoleBullet;
    static MainRoleBulletOf* make(MainRoleBulletOf* bullet) {
        return engine::initAndAutorelease(bullet, [](MainRoleBulletOf* b) {
            if (!b->initBullet(kind().picture, kind().flight)) return false;
            b->damage = kind().damage;
            return true;
        });
    }
};

using MainRoleBullet1 = MainRoleBulletOf<1>;
using MainRoleBullet2 = MainRoleBulletOf<2>;
using MainRoleBullet3 = MainRoleBulletOf<3>;
using MainRoleBullet4 = MainRoleBulletOf<4>;
using MainRoleBullet5 = MainRoleBulletOf<5>;
using MainRoleBullet6 = MainRoleBulletOf<6>;
using MainRoleBullet7 = MainRoleBulletOf<7>;
using MainRoleBullet8 = MainRoleBulletOf<8>;
using MainRoleBullet9 = MainRoleBulletOf<9>;
using MainRoleBullet10 = MainRoleBulletOf<10>;
using MainRoleBullet11 = MainRoleBulletOf<11>;
using MainRoleBullet12 = MainRoleBulletOf<12>;
using MainRoleBullet13 = MainRoleBulletOf<13>;
using MainRoleBullet14 = MainRoleBulletOf<14>;
using MainRoleBullet15 = MainRoleBulletOf<15>;
using MainRoleBullet17 = MainRoleBulletOf<17>;
using MainRoleBullet18 = MainRoleBulletOf<18>;
