// The regular enemies' entries, attack clock and burst routines.
#include "enemies/Enemy_AnimalArmature.h"

#include "actions/CallFunc.h"
#include "actions/JumpTo.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "enemies/EnemyTables.h"
#include "field/Shake.h"
#include "player/MainRole_Armature.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace engine;

// initBossArmature comes first because it builds the armature, joins the scene and schedules
// move(). The entry then sets the position and speeds that move() works with, and the badge comes
// last. The attack list and interval must be in place before an entry reaches ENEMY_ATTACK.
bool Enemy_AnimalArmature::initKind(const Vec2& start, int stop) {
    const EnemyKind& k = *kind_;
    float x = start.x;
    if (!initBossArmature(k.armature, k.arrivalKind, int(x))) return false;
    int level = scene->passIndex;
    int scale = k.hpScale == EnemyHpScale::Enemy ? scene->enemyHpScale : scene->enemyHpScale2;
    // The table value is multiplied by the scene's scale for this kind: row 0 at level 2 with a
    // scale of 3 gives 400 * 3 = 1200.
    hitPoints = enemyBloodAt(k.hpRow, level) * scale;
    damageTaken = 0;
    rewardValue = 20;
    attackInterval = level >= k.laterFrom ? k.laterInterval : k.interval;
    stopY = stop;
    setAttackList(k.lists[size_t(std::clamp(level, 1, 6) - 1)]);
    setScale(k.scale);

    switch (k.entry) {
    case EnemyEntry::Straight:
        setPosition(x, 900);
        speedY = k.vy;
        break;
    case EnemyEntry::Plane:
        setPosition(start);
        speedY = k.vy;
        break;
    case EnemyEntry::Side:
        // Starts 240 points further out than the spawn x and flies inward: 300 starts at 540 and
        // moves left, 100 starts at -140 and moves right, and exactly 240 comes straight down.
        // spawnX keeps the original x, so the wandering band does not depend on this shift.
        setPosition(x > 240 ? x + 240 : x < 240 ? x - 240 : 240, 1000);
        speedX = x > 240 ? -k.sideSpeed : x < 240 ? k.sideSpeed : 0;
        speedY = k.vy;
        break;
    case EnemyEntry::Jump: {
        // Replaces the stop height passed in, so that it agrees with the landing height of the
        // jump below. move() ends the entry below stopY and not at it, which is why the enemy also
        // has a small downward speed.
        stopY = 400;
        setPosition(x, 800);
        speedY = -1;
        // Lands at x 150 to 199 when it comes from beyond the left edge, otherwise at 300 to 349.
        float landX = float((x < 0 ? 150 : 300) + engine::Random::next() % 50);
        runAction(JumpTo::create(1.5f, {landX, 400}, 100, 2));
        break;
    }
    case EnemyEntry::Turret:
        // The turret turns, so it needs its anchor in the middle instead of on the bottom edge
        // that initEnemy chose.
        setAnchorPoint({0.5f, 0.5f});
        setPosition(x, 900);
        speedY = -2;
        // Ignores the stop height passed in: a turret 100 points high stops at 700.
        stopY = int(800 - getContentSize().height);
        // The two callbacks work as a pair: seekRotation sets targetRotation and updateRotation
        // turns toward it. They start with the entry, so the turret is already aiming while it
        // flies in.
        schedule(&Enemy_AnimalArmature::seekRotation);
        schedule(&Enemy_AnimalArmature::updateRotation);
        break;
    case EnemyEntry::Dive:
        setPosition(x, 900);
        // Entering ENEMY_ENTER scheduled move(). Here the actions fly the enemy and make the
        // arrival themselves, so move() must not run beside them.
        unschedule(&Enemy_BossArmature::move);
        scene->setAllButtonEnable(true);
        // Dives to 300, climbs back to 500, then shows its bubble at half size; wandering and the
        // attack clock start when the bubble is released.
        runAction(Sequence::create(MoveTo::create(1, {x, 300}), MoveTo::create(2, {x, 500}), CallFunc::create([this] {
                                       speak({0, 0}, 10000, 0.5f, false, [this] {
                                           switchCallBack();
                                           setState(ENEMY_ATTACK);
                                       });
                                   })));
        break;
    case EnemyEntry::DropIn:
        setPosition(x, 400);
        // Overrides the row's scale: the enemy appears at double size and shrinks to 1 while it
        // moves to stopY.
        setScale(2);
        unschedule(&Enemy_BossArmature::move);
        runAction(
            Sequence::create(Spawn::create(MoveTo::create(1, {x, float(stopY)}), ScaleTo::create(1, 1)), CallFunc::create([this] {
                                 scene->runAction(Shake::create(0.5f, 3, true));
                                 switchCallBack();
                                 setState(ENEMY_ATTACK);
                             })));
        break;
    }
    // Called once the armature, its scale and passIndex are settled, since the badge uses the
    // content height and getLv(). It may leave levelPlate null, and then there is no tag either.
    addNPCBlood();
    if (levelPlate) {
        // The class tag right of the level badge: classes that share an armature read apart.
        if (Sprite* tag = Sprite::create(tagPicture())) {
            tag->setAnchorPoint({0, 0.5f});
            tag->setPosition(levelPlate->getContentSize().width + 2, levelPlate->getContentSize().height / 2);
            levelPlate->addChild(tag);
        }
    }
    return true;
}

// Keeps the whole trailing number of the class name: "ZQV_Enemy_PlaneArmature4" becomes
// "enemyTag_P4.png".
std::string Enemy_AnimalArmature::tagPicture() const {
    std::string name = kind_->name;
    bool plane = name.starts_with("ZQV_Enemy_PlaneArmature");
    return std::string("enemyTag_") + (plane ? "P" : "E") + name.substr(name.find_last_not_of("0123456789") + 1) + ".png";
}

// The bonus applies to level row 1 alone: at level 3 that row gives 7, and a bonus of 2 makes it
// 9.
int Enemy_AnimalArmature::getLv() const {
    int lv = enemyLvAt(kind_->lvRow, scene->passIndex);
    return kind_->lvRow == 1 ? lv + scene->smallBossLvBonus : lv;
}

// An outline the scene does not know gives an empty list; find() also avoids adding an entry for
// it to the map.
std::vector<Rect> Enemy_AnimalArmature::getBoundingRect() {
    auto found = scene->contourRects.find(kind_->outline);
    return found == scene->contourRects.end() ? std::vector<Rect>{} : found->second;
}

// setState schedules &Enemy_BossArmature::move, and the call through that pointer lands in this
// override because move is virtual. The unscheduling below therefore names the base method too.
void Enemy_AnimalArmature::move(float dt) {
    if (kind_->entry != EnemyEntry::Turret) {
        Enemy_BossArmature::move(dt);
        return;
    }
    setPosition(getPositionX() + speedX, getPositionY() + speedY);
    if (!(float(stopY) > getPositionY())) return;
    unschedule(&Enemy_BossArmature::move);
    // There is no switchCallBack() here, unlike the other arrivals: the turret stays where it
    // stopped and attacks from there.
    speak({0, -100}, 1000, 1, false, [this] { setState(ENEMY_ATTACK); });
}

// --- aiming ---------------------------------------------------------------------------------------

float Enemy_AnimalArmature::aimAngle(const Vec2& from, const Vec2& to) {
    float dx = to.x - from.x, dy = to.y - from.y;
    // Without this, 0 / 0 below would give NaN.
    if (dx == 0 && dy == 0) return 0; // on top of each other: no direction, fire straight down
    // The angle off the vertical, 0 to 90 degrees, regardless of side; the signs of dx and dy then
    // pick the quadrant. For a base of 45, a target below left gives 45, below right -45, above
    // left 135 and above right -135.
    float base = std::atan(std::fabs(dx) / std::fabs(dy)) * 57.29578f;
    if (dx < 0 && dy < 0) return base;
    if (dx > 0 && dy < 0) return -base;
    if (dx < 0 && dy > 0) return 180 - base;
    if (dx > 0 && dy > 0) return base - 180;
    return base;
}

float Enemy_AnimalArmature::angleToPlayer() const {
    return scene->mainRole ? aimAngle(getPosition(), scene->mainRole->getPosition()) : 0;
}

void Enemy_AnimalArmature::seekRotation(float) {
    targetRotation = angleToPlayer();
}

void Enemy_AnimalArmature::updateRotation(float) {
    float rotation = getRotation();
    // Within one degree the turret holds still; stepping a full degree there would make it swing
    // back and forth around the target.
    if (std::fabs(rotation - targetRotation) < 1) return;
    setRotation(rotation + (rotation > targetRotation ? -1.0f : 1.0f));
}

// --- the attack clock and the routines -----------------------------------------------------------

void Enemy_AnimalArmature::attack(float) {
    if (!attackDue()) return;
    startAttack(nextAttackCode());
}

void Enemy_AnimalArmature::startAttack(int code) {
    // An empty attack list yields -1, which ends here, as does a code past the row's attacks.
    // lastAttackCode keeps its earlier value in both cases.
    if (code < 0 || size_t(code) >= kind_->attacks.size()) return;
    lastAttackCode = code;
    const EnemyAttack& a = kind_->attacks[size_t(code)];
    switch (a.routine) {
    case EnemyRoutine::Nothing:
        break;
    case EnemyRoutine::Volley:
        fireVolley(a, 0);
        break;
    case EnemyRoutine::Burst:
    case EnemyRoutine::Weave:
    case EnemyRoutine::Wings:
        // This also ends the wandering, which is a chain of actions; endBurst starts it again if
        // the attack asks for that.
        if (a.stops) stopAllActions();
        // burst() looks its attack up through burstCode each tick, so the code and all counters
        // are set before it is scheduled.
        burstCode = code;
        burstTick = 0;
        wingCount = 5;
        weaveOffset = -2;
        weaveStep = 1;
        schedule(&Enemy_AnimalArmature::burst);
        break;
    case EnemyRoutine::JuNode:
        scene->addJuNode(getPosition());
        break;
    case EnemyRoutine::FengShanNode:
        scene->addFengShanNode(getPosition());
        break;
    case EnemyRoutine::Airdrops:
        // The drops follow one another: 0.3 for the first, 0.6 for the second and so on.
        for (size_t n = 0; n < kAirdropFormation.size(); ++n) scene->addAirdropAt(kAirdropFormation[n], 0.3f * float(n + 1));
        break;
    }
}

void Enemy_AnimalArmature::burst(float) {
    if (burstCode < 0) return;
    const EnemyAttack& a = kind_->attacks[size_t(burstCode)];
    ++burstTick;
    // Tested before firing, so tick `end` can still fire and the burst closes one tick later.
    if (burstTick > a.end) {
        endBurst(a);
        return;
    }
    // Fires on multiples of the period counted from the start of the burst, not from `first`. With
    // first 5, last 30 and period 10 the volleys come at ticks 10, 20 and 30; the ticks up to
    // `end` are a pause. The period must not be 0.
    if (burstTick < a.first || burstTick > a.last || burstTick % a.period != 0) return;
    if (a.routine == EnemyRoutine::Weave) {
        // Steps before the volley, so the offsets run -1, 0, 1, 2, 1, 0, -1, -2 and then repeat,
        // turning at either end.
        weaveOffset += weaveStep;
        if (weaveOffset == 2 || weaveOffset == -2) weaveStep = -weaveStep;
    }
    if (a.routine == EnemyRoutine::Wings)
        fireWings();
    else
        fireVolley(a, burstTick);
}

// `a` refers to the row's table and not to the burst state, so it stays valid after burstCode is
// cleared. The check for ENEMY_ATTACK keeps a dying enemy from wandering off again.
void Enemy_AnimalArmature::endBurst(const EnemyAttack& a) {
    burstTick = 0;
    burstCode = -1;
    weaveOffset = -2;
    weaveStep = 1;
    unschedule(&Enemy_AnimalArmature::burst);
    // Only an attack that stopped the wandering restarts it: one that ran while wandering would
    // start a second wandering beside the first.
    if (a.resume && a.stops && state == ENEMY_ATTACK) switchCallBack();
}

void Enemy_AnimalArmature::fireVolley(const EnemyAttack& a, int tick) {
    if (a.animates) playAttack();
    float volleyAngle = 0;
    if (a.aim == EnemyAim::AtPlayer) volleyAngle = angleToPlayer();
    if (a.aim == EnemyAim::Rotation) volleyAngle = getRotation();
    // One random angle from -6 to 6 degrees is shared by the whole volley, while each shot draws
    // its own speed from -5 to -9 further down.
    if (a.aim == EnemyAim::Spray) {
        volleyAngle = float(engine::Random::next() % 7);
        if ((engine::Random::next() & 1) == 0) volleyAngle = -volleyAngle;
    }
    // Shifts the whole volley sideways by 10 points per offset step: offset -1 moves it 10 points
    // left.
    float weave = a.routine == EnemyRoutine::Weave ? 10.0f * float(weaveOffset) : 0;
    for (const EnemyShot& shot : a.shots) {
        // Local points follow the enemy's rotation and scale; plain offsets are added to its
        // position, and the weave applies to those alone.
        Vec2 at = a.fromLocalPoints ? convertToWorldSpaceAR({shot.dx, shot.dy}) : getPosition() + Vec2{shot.dx + weave, shot.dy};
        float angle = a.aim == EnemyAim::Fixed ? shot.angle : volleyAngle;
        float speed = a.aim == EnemyAim::Spray ? -float(5 + engine::Random::next() % 5) : shot.speed;
        // A single volley passes tick 0 and keeps the shot's own sway. In a burst, sway 2 with 1
        // per tick becomes 12 at tick 10.
        float sway = shot.sway + float(shot.swayPerTick * tick);
        EnemyShot::launch(scene, shot.kind, at, angle, speed, sway, shot.picture, shot.shadowDrop);
    }
}

void Enemy_AnimalArmature::fireWings() {
    EnemyShot::launchWings(scene, *this, wingCount, getRotation());
    // Counted up after firing, so the first volley of a burst uses 5. As wingPoints takes every
    // second row, the chevron widens on every other volley.
    ++wingCount;
}
