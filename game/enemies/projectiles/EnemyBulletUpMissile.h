// The falling missile a HintMissile announces: it comes down from above the top edge and can hit
// only once it is low enough (below y 820), when it joins the battle's upMissileList and its hint
// goes. It is kept in no other list.
#pragma once

#include "enemies/projectiles/EnemyBullet.h"

#include "base/WeakPtr.h"

class HintMissile;

class EnemyBulletUpMissile : public EnemyBullet {
public:
    /// A missile at `position` flying at `angle` with `speed`; `small` 1 is the small missile
    /// (scale 0.6, 52 × 85), 0 the big one; `hint` is the marker that announced it.
    static EnemyBulletUpMissile* create(MainScene* scene, const engine::Vec2& position, float angle, float speed, int small,
                                        HintMissile* hint);

    /// The height it must fall below before it can hit.
    static constexpr float kArmHeight = 820;
    /// Whether a missile at height `y` is low enough to hit.
    static bool isLowEnough(float y) { return y < kArmHeight; }
    /// Where a missile at `position` can hit: the small one 52 x 85, the big one its picture's
    /// size, over the point and centred across it.
    static engine::Rect hitBoxAt(const engine::Vec2& position, bool small);

    /// position += velocity; below y −90 it leaves upMissileList and goes.
    void move(float dt) override;
    /// Whether it can hit the character now: it has passed below 820 and joined upMissileList.
    bool canHit() const { return armed_; }
    const char* className() const override { return "EnemyBulletUpMissile"; }

    engine::WeakPtr<HintMissile> hint;
    engine::Sprite* tailSprite = nullptr;
    int small = 0;

private:
    EnemyBulletUpMissile(MainScene* owner, const engine::Vec2& position, float angle, float speed, int isSmall,
                         HintMissile* marker);
    bool initMissile();
    /// Every 0.1 s until it happens: once low enough, it arms and the hint goes.
    void checkLowEnough(float dt);
    void leaveList() override;

    bool armed_ = false;
};
