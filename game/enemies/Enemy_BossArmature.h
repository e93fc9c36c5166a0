// The base of every concrete enemy, regular or boss: the entry flight and the three arrivals
// (plain, mid-boss with its speech bubble, boss with the versus banner), the wandering in the
// band the spawn position chooses, the attack clock and its per-level attack list, hit points,
// the small HP bar with the level badge (or the HUD's boss bar), death with its explosion, the
// scene's wave counters and the gem.
#pragma once

#include "enemies/Enemy_Armature.h"

#include <functional>
#include <span>
#include <vector>

namespace engine {
class ProgressTimer;
class Sprite;
} // namespace engine

class Enemy_BossArmature : public Enemy_Armature {
public:
    bool collisionWithFatalBullet(int damage) override;
    /// Moves by (speedX, speedY); below stopY the enemy arrives as its arrivalKind says.
    void move(float dt) override;
    void setState(enemy_state newState) override;
    /// One frame of the attack clock, every frame in ENEMY_ATTACK.
    virtual void attack(float dt) = 0;
    /// The width that narrows the wandering band.
    virtual int getWidth() const = 0;
    /// Starts wandering in the band of spawnX: right of 240, centre at exactly 240, else left.
    virtual void switchCallBack();
    /// The displayed level.
    virtual int getLv() const = 0;

    void callBackCenter();
    void callBackLeft();
    void callBackRight();
    /// The gem of a kill (none for a reward above 999).
    void addGem();
    /// The small HP bar and the level badge under a regular enemy.
    void addNPCBlood();
    /// The HUD's boss bar, full, with the boss's level.
    void addBossBlood();
    /// Counts the attack clock's frame; true when an attack is due (the clock restarts).
    bool attackDue();
    /// The next code of the attack list (advancing through it), or -1 without a list.
    int nextAttackCode();
    /// Sets the attack list cycled by the clock.
    void setAttackList(std::span<const int> codes);
    /// Where the wandering of `spawn` may go for `width`: the band's left and right ends.
    static int bandLow(int spawn, int width);
    static int bandHigh(int spawn, int width);
    /// hitPoints as a percentage left, for the HP bar.
    double hpPercent() const;
    const char* className() const override { return "Enemy_BossArmature"; }

    engine::ProgressTimer* hpBar = nullptr;
    engine::Sprite* hpBarBack = nullptr;
    engine::Sprite* levelPlate = nullptr;
    int spawnX = 0;
    std::vector<int> attackList;
    int attackListLength = 0;
    int arrivalKind = 0;
    int attackIndex = 0;
    /// The code of the attack last made (-1 before the first).
    int lastAttackCode = -1;

protected:
    using Enemy_Armature::Enemy_Armature;
    /// initEnemy, then the arrival kind, the spawn x, z 5 and ENEMY_ENTER.
    bool initBossArmature(const std::string& armatureName, int kind, int x);
    /// A boss (arrivalKind 2) has arrived: the versus banner BossVsLayer goes up; its end calls
    /// MainScene::bossStartAttack.
    virtual void bossArrived();
    /// The mid-boss's speech bubble "smallBossSpeak<level>.png" at `at`, z `z`, scale `scale`;
    /// after 2 s it goes, the scene is released (buttons on, battlePhase 0 when `clearsPhase`,
    /// the character fires again) and `released` runs.
    void speak(const engine::Vec2& at, int z, float scale, bool clearsPhase, std::function<void()> released);

private:
    /// Runs one wandering leg to x `bx`, a rest of 0 or 1 s, then `next` again.
    void wanderTo(int bx, void (Enemy_BossArmature::*next)());
};
