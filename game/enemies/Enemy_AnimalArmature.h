// The nineteen regular enemies: one class body over their rows in kEnemyKinds, and one class per
// row (Enemy_AnimalArmature1 … Enemy_AnimalArmature20, ZQV_Enemy_PlaneArmature1 and 4) that the
// level script and the state dump name. The body makes each row's entry and arrival, picks the
// attack the clock is due for from the level's list and runs it: a volley at once, or a burst
// routine that fires on its ticks, ends after its last one and, where it stopped the wandering,
// restarts it.
#pragma once

#include "base/Create.h"
#include "enemies/EnemyKinds.h"
#include "enemies/Enemy_BossArmature.h"

#include <string>

class Enemy_AnimalArmature : public Enemy_BossArmature {
public:
    /// The attack clock: on each due frame the next code of the level's list.
    void attack(float dt) override;
    int getWidth() const override { return kind_->width; }
    int getLv() const override;
    std::vector<engine::Rect> getBoundingRect() override;
    /// The turret's own arrival; the others arrive as Enemy_BossArmature does.
    void move(float dt) override;

    /// Makes the attack of `code` now (nothing for a code the row does not have).
    void startAttack(int code);
    /// One tick of the running burst routine.
    void burst(float dt);
    /// The turret: the target rotation toward the player, every frame.
    void seekRotation(float dt);
    /// The turret: one degree a frame toward the target rotation.
    void updateRotation(float dt);
    /// Degrees (clockwise from up) in which a bullet fired with a negative speed from `from`
    /// flies toward `to`.
    static float aimAngle(const engine::Vec2& from, const engine::Vec2& to);
    /// The aim angle from this enemy to the player (0 without one).
    float angleToPlayer() const;

    const EnemyKind& kind() const { return *kind_; }
    /// The placeholder tag of the class beside its level badge ("enemyTag_E17.png").
    std::string tagPicture() const;
    const char* className() const override { return kind_->name; }

    /// Frames of the running burst (0 when none runs) and its code (-1 when none).
    int burstTick = 0;
    int burstCode = -1;
    /// The turret's wing volleys: pairs of wings of the next volley, 5 at the start of a burst.
    int wingCount = 5;
    /// Enemy_AnimalArmature17's weave: the offset and its step.
    int weaveOffset = -2, weaveStep = 1;
    /// The turret's target rotation.
    float targetRotation = 0;

protected:
    Enemy_AnimalArmature(MainScene* owner, const EnemyKind& kind) : Enemy_BossArmature(owner), kind_(&kind) {}
    /// Builds the enemy of its row for spawn x `x` (a plane: start `start`) and stop height `stop`.
    bool initKind(const engine::Vec2& start, int stop);

private:
    void fireVolley(const EnemyAttack& attack, int tick);
    void fireWings();
    void endBurst(const EnemyAttack& attack);

    const EnemyKind* kind_;
};

/// The regular enemy of row `K` of kEnemyKinds.
template <int K> class Enemy_AnimalArmatureOf : public Enemy_AnimalArmature {
    static_assert(K >= 0 && K < kEnemyKindCount);

public:
    static const EnemyKind& row() { return kEnemyKinds[K]; }
    /// As the level script makes it: spawn x `x` and stop height `stopY` (Enemy_AnimalArmature5
    /// stops at 400 and Enemy_AnimalArmature8 computes its own; a plane starts at (x, 800)).
    static Enemy_AnimalArmatureOf* create(MainScene* scene, float x, int stopY) {
        return create(scene, engine::Vec2{x, 800}, true, true, stopY);
    }
    /// The planes' form: start, two flags the planes ignore, stop height.
    static Enemy_AnimalArmatureOf* create(MainScene* scene, const engine::Vec2& start, bool, bool, int stopY) {
        return engine::initAndAutorelease(new Enemy_AnimalArmatureOf(scene),
                                          [&](Enemy_AnimalArmatureOf* e) { return e->initKind(start, stopY); });
    }

private:
    explicit Enemy_AnimalArmatureOf(MainScene* owner) : Enemy_AnimalArmature(owner, row()) {}
};

using Enemy_AnimalArmature1 = Enemy_AnimalArmatureOf<kEnemy1>;
using Enemy_AnimalArmature2 = Enemy_AnimalArmatureOf<kEnemy2>;
using Enemy_AnimalArmature3 = Enemy_AnimalArmatureOf<kEnemy3>;
using Enemy_AnimalArmature4 = Enemy_AnimalArmatureOf<kEnemy4>;
using Enemy_AnimalArmature5 = Enemy_AnimalArmatureOf<kEnemy5>;
using Enemy_AnimalArmature8 = Enemy_AnimalArmatureOf<kEnemy8>;
using Enemy_AnimalArmature9 = Enemy_AnimalArmatureOf<kEnemy9>;
using Enemy_AnimalArmature10 = Enemy_AnimalArmatureOf<kEnemy10>;
using Enemy_AnimalArmature12 = Enemy_AnimalArmatureOf<kEnemy12>;
using Enemy_AnimalArmature13 = Enemy_AnimalArmatureOf<kEnemy13>;
using Enemy_AnimalArmature14 = Enemy_AnimalArmatureOf<kEnemy14>;
using Enemy_AnimalArmature15 = Enemy_AnimalArmatureOf<kEnemy15>;
using Enemy_AnimalArmature16 = Enemy_AnimalArmatureOf<kEnemy16>;
using Enemy_AnimalArmature17 = Enemy_AnimalArmatureOf<kEnemy17>;
using Enemy_AnimalArmature18 = Enemy_AnimalArmatureOf<kEnemy18>;
using Enemy_AnimalArmature19 = Enemy_AnimalArmatureOf<kEnemy19>;
using Enemy_AnimalArmature20 = Enemy_AnimalArmatureOf<kEnemy20>;
using ZQV_Enemy_PlaneArmature1 = Enemy_AnimalArmatureOf<kPlane1>;
using ZQV_Enemy_PlaneArmature4 = Enemy_AnimalArmatureOf<kPlane4>;
