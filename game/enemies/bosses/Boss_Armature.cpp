// The bosses' shared machinery: construction from the row, arrival, wandering, the HUD bar,
// damage, the phase change, the attack clock and routines, death and the fly-off.
#include "enemies/bosses/Boss_Armature.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "armature/ArmatureAnimation.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "enemies/EnemyTables.h"
#include "enemies/Enemy_AnimalArmature.h"
#include "enemies/bosses/Boss_Armature1.h"
#include "enemies/bosses/Boss_Armature2.h"
#include "enemies/bosses/Boss_ArmatureOf.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "player/MainRole_Armature.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

namespace {

// Marks the wandering so that it can be stopped or replaced without ending the boss's other
// actions.
constexpr int kWanderTag = 0xB055;

std::string barPicture(int layer) {
    return "ZQV_UI_mainScene/bossblood_" + std::to_string(layer) + ".png";
}

} // namespace

// Builds the class that belongs to `number`; any number outside 1 to 6 gives null, so callers must
// check.
Boss_Armature* Boss_Armature::create(MainScene* scene, int number, int x, int arrivalKind) {
    switch (number) {
    case 1:
        return Boss_Armature1::create(scene, x, arrivalKind);
    case 2:
        return Boss_Armature2::create(scene, x, arrivalKind);
    case 3:
        return Boss_Armature3::create(scene, x, arrivalKind);
    case 4:
        return Boss_Armature4::create(scene, x, arrivalKind);
    case 5:
        return Boss_Armature5::create(scene, x, arrivalKind);
    case 6:
        return Boss_Armature6::create(scene, x, arrivalKind);
    default:
        return nullptr;
    }
}

bool Boss_Armature::initBoss(int x, int arrival) {
    // A failed set-up returns before the scene's count rises, so enemiesToKill does not wait for a
    // boss that never came.
    if (!initBossArmature(kind_->armature, arrival, x)) return false;
    scene->enemiesToKill += 1;
    // With a table value of 1000 and a scale of 2, Boss 1 gets 1000 × 2 + 500 = 2500.
    hitPoints = enemyBloodAt(4, scene->passIndex) * scene->bossHpScale + kind_->hpAddend;
    damageTaken = 0;
    stopY = 500;
    speedX = 0;
    // This must come out negative for the boss to come down. A descent of 2 against a scrollSpeed
    // of 4 gives -2 per frame, and from 900 the boss passes below 500 on frame 201.
    speedY = float(kind_->descent - scene->scrollSpeed);
    attackInterval = kind_->interval;
    rewardValue = kind_->reward;
    if (kind_->firstMovement) animation->play(kind_->firstMovement);
    setPosition(float(x), 900);
    addBossBlood();
    // A boss before this one may have used up the layer under the last one.
    if (auto* down = ui::seekWidgetByName(scene->hud, "bloodDown")) down->setVisible(true);
    return true;
}

// --- arrival and start -------------------------------------------------------------------------

void Boss_Armature::move(float) {
    // The step is per frame and ignores the elapsed time. Arrival needs a position strictly below
    // stopY.
    setPosition(getPositionX(), getPositionY() + speedY);
    if (!(float(stopY) > getPositionY())) return;
    // Unscheduling first makes the arrival happen once.
    unschedule(&Enemy_BossArmature::move);
    arrive();
}

void Boss_Armature::arrive() {
    if (arrivalKind != 0)
        bossArrived();
    else
        startAttack();
}

// Either way the boss ends up in ENEMY_ATTACK and starts its first wandering leg.
void Boss_Armature::startAttack() {
    if (kind_->startsAtOnce)
        setState(ENEMY_ATTACK);
    else
        runClock();
    callBack();
}

// Sets the state directly instead of through setState and leaves attackCounter alone, so the clock
// goes on from its current count. The phase change also uses it to restart the clock that stopAll
// took off; the isScheduled test keeps the clock from being added twice.
void Boss_Armature::runClock() {
    state = ENEMY_ATTACK;
    unschedule(&Enemy_BossArmature::move);
    if (!isScheduled(&Enemy_BossArmature::attack)) schedule(&Enemy_BossArmature::attack);
}

// --- wandering -----------------------------------------------------------------------------------

void Boss_Armature::stopWandering() {
    stopActionByTag(kWanderTag);
}

// Stops the old legs first, so at most one wandering sequence moves the boss. The tag must be set
// before the run, or stopWandering could not find the action.
void Boss_Armature::runWandering(Action* legs) {
    stopWandering();
    legs->setTag(kWanderTag);
    runAction(legs);
}

void Boss_Armature::callBack() {
    // x falls between 100 and 339 and the rest is 0 or 1 s. Each leg takes 1 s whatever its
    // length, so long legs are faster, and it ends at height stopY.
    float x = float(100 + engine::Random::next() % 240);
    float rest = float(engine::Random::next() % 2);
    // The last step starts the next leg once this one has ended.
    runWandering(Sequence::create(MoveTo::create(1, {x, float(stopY)}), DelayTime::create(rest),
                                  CallFunc::create([this] { callBack(); })));
}

// --- the HUD bar and damage ------------------------------------------------------------------------

int Boss_Armature::layerHitPoints(int layer) const {
    // Layer n covers the nth quarter of the hit points, counted from the bottom. With 400 hit
    // points and 250 taken, 150 are left: layer 1 holds 100, layer 2 holds 50, and 3 and 4 hold
    // nothing. The result follows from the damage alone, not from barLayers.
    double quarter = double(hitPoints) / 4.0;
    double left = double(hitPoints - damageTaken) - quarter * double(layer - 1);
    return int(std::clamp(left, 0.0, quarter));
}

void Boss_Armature::updateBar() {
    // p is the share left of the whole, e the share left of the layer on show. With four layers
    // and p = 90, e = 100 - (25 - 15) × 4 = 60; at p = 74 it is -4, so the fourth layer is used
    // up.
    float p = float(double(hitPoints - damageTaken) * 100.0 / double(hitPoints));
    float e = 100 - (25 - (p - 25 * float(barLayers - 1))) * 4;
    auto* bar = dynamic_cast<ui::LoadingBar*>(ui::seekWidgetByName(scene->hud, "blood"));
    if (e < 0) {
        // One call drops at most one layer and shows the next one full; the following hit works
        // out its real share.
        barLayers -= 1;
        if (barLayers <= 0) {
            barLayers = 0;
            return; // the last layer is gone: the bar keeps what it showed
        }
        if (bar) bar->loadTexture(barPicture(barLayers), ui::TextureType::Frame);
        if (auto* down = dynamic_cast<ui::ImageView*>(ui::seekWidgetByName(scene->hud, "bloodDown"))) {
            // Under the last layer there is nothing left to show.
            if (barLayers > 1)
                down->loadTexture(barPicture(barLayers - 1), ui::TextureType::Frame);
            else
                down->setVisible(false);
        }
        e = 100;
    }
    barPercent = e;
    if (bar) bar->setPercent(e);
}

// Returns true only for the hit that kills. Hits on a dead or invulnerable boss change neither the
// damage nor the bar. Death is tested before the phase, so a single hit that passes both half and
// full damage kills and does not start "ChangeState".
bool Boss_Armature::collisionWithFatalBullet(int damage) {
    if (state == ENEMY_DEAD || invulnerable) return false;
    damageTaken += damage;
    updateBar();
    // When beforeDeathTest returns true it has taken over the hit: the damage stays counted, but
    // neither the death nor the phase test runs.
    if (beforeDeathTest()) return false;
    if (damageTaken >= hitPoints) return die();
    checkPhase();
    return false;
}

bool Boss_Armature::die() {
    if (scene->finalBossFlag) scene->mainRoleWuDi();
    scene->battlePhase = 5;
    // stopAll clears the movement listener, so it has to come before setState; afterwards it would
    // also clear a listener set for the death movement, and flyOff waits for "dead" to complete.
    stopAll();
    setState(ENEMY_DEAD);
    if (scene->bossLv) scene->bossLv->setVisible(false);
    scene->stopMainRoleAttack();
    return true;
}

// Called when the "dead" movement completes. flyingOff is set at once so that a repeated
// completion cannot start a second flight.
void Boss_Armature::flyOff() {
    flyingOff = true;
    if (kind_->speakTicks > 0) scene->speakTicks = kind_->speakTicks;
    // From y 500 the flight to 900 takes 3 s; from 800 upwards the time is 0, and the clamp keeps
    // it from going negative.
    float seconds = std::max(0.0f, (800 - getPositionY()) / 100);
    // The level's closing dialogue follows the fly-off.
    MainScene* owner = scene;
    runAction(Sequence::create(MoveTo::create(seconds, {getPositionX(), 900}),
                               CallFunc::create([owner] { owner->speakDialogue(2); }), DelayTime::create(0.1f),
                               RemoveSelf::create()));
}

// For a dead boss only the end of "dead" matters. In ENEMY_ATTACK, the end of a one-off movement
// returns the boss to runMovement.
void Boss_Armature::animationEvent(Armature*, MovementEventType type, const std::string& movementID) {
    if (type != MovementEventType::Complete) return;
    if (state == ENEMY_DEAD) {
        if (movementID == "dead" && !flyingOff) flyOff();
        return;
    }
    if (state == ENEMY_ATTACK) {
        animation->play(runMovement);
        // The listener is dropped so that completions of runMovement itself do not restart it. A
        // routine with an opening movement must therefore listen again, as routineTick does.
        animation->setMovementEventCallFunc(nullptr);
    }
}

// --- the phase change -----------------------------------------------------------------------------

void Boss_Armature::listenForPhase() {
    // Takes the place of the usual listener, so completions go to boosAnimationEvent while the
    // phase changes.
    animation->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string& id) { boosAnimationEvent(type, id); });
}

void Boss_Armature::checkPhase() {
    // The damage must exceed half: with 1000 hit points 500 is not enough and 501 is. phaseTwo
    // lets this happen only once.
    if (kind_->changesPhase && !phaseTwo && damageTaken > hitPoints / 2) changePhase();
}

// The order matters: stopAll clears the movement listener, so listenForPhase must come after it,
// or the end of "ChangeState" would go unseen and the boss would stay invulnerable with its clock
// stopped. attackIndex returns to 0 so that the second cycle begins at its first step.
void Boss_Armature::changePhase() {
    stopAll();
    phaseTwo = true;
    attackIndex = 0;
    invulnerable = true;
    animation->play("ChangeState");
    listenForPhase();
}

// Ends the phase change: hits count again, the second phase's movement, speed and muzzles apply,
// and the clock that stopAll took off runs again.
void Boss_Armature::boosAnimationEvent(MovementEventType type, const std::string& movementID) {
    if (type != MovementEventType::Complete || movementID != "ChangeState") return;
    invulnerable = false;
    runMovement = kind_->phaseMovement;
    animation->setMovementEventCallFunc(nullptr);
    animation->play(runMovement);
    if (kind_->phaseOutline) switchOutline(kind_->phaseOutline);
    speedFactor = kind_->phaseSpeedFactor;
    muzzleShift = kind_->phaseMuzzleShift;
    // The change took the HUD buttons' touch away; the fight goes on, so they come back.
    if (kind_->holdsButtons && scene->passIndex != 6) scene->setAllButtonEnable(true);
    runClock();
    burstTick = 0;
    callBack();
}

// The new rectangles are stored in the scene under the boss's original outline name, so
// getBoundingRect finds them with the same key. An empty set leaves the old outline in place,
// since replacing it would leave the boss with nothing to hit.
void Boss_Armature::switchOutline(const char* contour) {
    std::vector<Rect> rects;
    MainScene::setRect(contour, rects);
    if (!rects.empty()) scene->contourRects[kind_->outline] = std::move(rects);
}

// Takes off the attack clock and the running routine, but leaves attackCounter and the running
// actions, wandering included, as they are.
void Boss_Armature::stopAll() {
    unschedule(&Enemy_BossArmature::attack);
    unschedule(&Boss_Armature::routineTick);
    routine = 0;
    animation->setMovementEventCallFunc(nullptr);
    if (kind_->holdsButtons && scene->passIndex != 6) scene->setAllButtonEnable(false);
}

// --- the attack clock and the routines -------------------------------------------------------------

void Boss_Armature::attack(float) {
    // attackDue counts the frame as well as testing it, so it must be called exactly once per
    // frame.
    if (!attackDue()) return;
    std::span<const BossCycleStep> cycle = phaseTwo ? kind_->after : kind_->before;
    if (cycle.empty()) return;
    const BossCycleStep& step = cycle[size_t(attackIndex) % cycle.size()];
    attackIndex = int((size_t(attackIndex) + 1) % cycle.size());
    // Stopping comes before wandering; the other way round would cancel the legs just started.
    if (step.stopsFirst) stopAllActions();
    if (step.wandersFirst) callBack();
    startRoutine(step.routine);
}

// Numbers count from 1, and one outside the boss's rows is ignored. A routine still running is
// simply replaced, which is why the tick, fan and wing counters are reset here as well as in
// endRoutine.
void Boss_Armature::startRoutine(int number) {
    if (number < 1 || size_t(number) > kind_->routines.size()) return;
    const BossRoutine& r = kind_->routines[size_t(number - 1)];
    routine = number;
    lastAttackCode = number;
    burstTick = 0;
    fanRows = 4;
    wingCount = 5;
    if (r.kind == BossRoutineKind::Missiles) {
        specialRoutine(r);
        return;
    }
    if (!isScheduled(&Boss_Armature::routineTick)) schedule(&Boss_Armature::routineTick);
}

void Boss_Armature::routineTick(float) {
    if (routine == 0) return;
    const BossRoutine& r = kind_->routines[size_t(routine - 1)];
    const EnemyAttack& a = r.ticks;
    ++burstTick;
    // Tick 1 prepares the boss before any volley, so a row whose first tick is 1 fires from a boss
    // already halted.
    if (burstTick == 1) {
        if (a.stops) stopAllActions();
        if (r.opening) {
            animation->play(r.opening);
            listenToMovements();
        }
    }
    // The volley comes before the end test, so a row with first 1 and end 0 still fires once.
    // comingShots repeats this timing test; change both together.
    if (burstTick >= a.first && burstTick <= a.last && (burstTick - a.first) % a.period == 0) fireRoutine(r);
    if (burstTick > a.end) endRoutine();
}

namespace {

// The row of a plain kind (its own picture, a straight flight) a volley's shots can be foreseen
// by, or null.
const EnemyBulletKind* plainKind(EnemyProjectile kind) {
    switch (kind) {
    case EnemyProjectile::Bullet8:
        return &EnemyBullet8::row();
    case EnemyProjectile::Bullet10:
        return &EnemyBullet10::row();
    default:
        return nullptr;
    }
}

} // namespace

// Foretells the running routine's shots for the next `frames` frames, with `t` counting frames
// from now. It is all or nothing: a single shot of a row that cannot be foreseen empties the whole
// answer.
std::vector<Boss_Armature::ComingShot> Boss_Armature::comingShots(int frames) const {
    std::vector<ComingShot> out;
    if (routine == 0 || !isScheduled(&Boss_Armature::routineTick)) return out;
    const BossRoutine& r = kind_->routines[size_t(routine - 1)];
    const EnemyAttack& a = r.ticks;
    if (r.kind == BossRoutineKind::Shots) {
        // Aimed, sprayed or swaying shots are not known before they are fired.
        if (a.aim != EnemyAim::Fixed) return out;
        for (const EnemyShot& shot : a.shots) {
            if (!plainKind(shot.kind) || shot.sway != 0 || shot.swayPerTick != 0) return out;
        }
    } else if (r.kind != BossRoutineKind::Wings) {
        return out;
    }
    // The attack clock's next step replaces the routine (on the frame it is due, before the tick).
    if (isScheduled(&Enemy_BossArmature::attack)) frames = std::min(frames, attackInterval - attackCounter);
    const Vec2 shift{0, r.shifted ? float(muzzleShift) : 0};
    // A copy, advanced once per volley as fireRoutine does with the real counter, which this const
    // method must not touch.
    int wings = wingCount;
    for (int t = 1; t <= frames; ++t) {
        int tick = burstTick + t;
        if (tick > a.end) break;
        if (tick < a.first || tick > a.last || (tick - a.first) % a.period != 0) continue;
        if (r.kind == BossRoutineKind::Wings) {
            // Wing points are relative to the boss and go through its transform; the other shots
            // below are simply added to its position.
            for (Vec2 point : EnemyShot::wingPoints(wings++))
                out.push_back(
                    {t, plainKind(EnemyProjectile::Bullet8), convertToWorldSpaceAR(point), getRotation(), EnemyShot::kWingSpeed});
            continue;
        }
        for (const EnemyShot& shot : a.shots)
            out.push_back(
                {t, plainKind(shot.kind), getPosition() + Vec2{shot.dx, shot.dy} + shift, shot.angle, shot.speed * speedFactor});
    }
    return out;
}

void Boss_Armature::endRoutine() {
    // Read before routine is cleared, because the row is looked up through it.
    bool wander = kind_->routines[size_t(routine - 1)].ticks.resume;
    routine = 0;
    burstTick = 0;
    fanRows = 4;
    wingCount = 5;
    unschedule(&Boss_Armature::routineTick);
    // A boss that is no longer attacking must not start wandering again.
    if (wander && state == ENEMY_ATTACK) callBack();
}

void Boss_Armature::fireRoutine(const BossRoutine& r) {
    const EnemyAttack& a = r.ticks;
    Vec2 shift{0, r.shifted ? float(muzzleShift) : 0};
    switch (r.kind) {
    case BossRoutineKind::Fan:
        fireFan();
        return;
    case BossRoutineKind::Wings:
        // The volley uses the count before it grows, so the first has 5.
        EnemyShot::launchWings(scene, *this, wingCount, getRotation());
        ++wingCount;
        return;
    case BossRoutineKind::Missiles:
        return;
    case BossRoutineKind::Shots:
        break;
    }
    if (a.animates) playAttack();
    if (a.aim == EnemyAim::Spray) {
        fireSpray(a.shots, shift);
        return;
    }
    for (const EnemyShot& shot : a.shots) {
        Vec2 at = getPosition() + Vec2{shot.dx, shot.dy} + shift;
        float angle = shot.angle;
        // Each muzzle aims from its own place, so two guns converge on the character. Without a
        // character the row's own angle is kept.
        if (a.aim == EnemyAim::AtPlayer && scene->mainRole)
            angle = Enemy_AnimalArmature::aimAngle(at, scene->mainRole->getPosition());
        EnemyShot::launch(scene, shot.kind, at, angle, shot.speed * speedFactor, shot.sway, shot.picture, shot.shadowDrop);
    }
}

void Boss_Armature::fireSpray(std::span<const EnemyShot> shots, const Vec2& offset) {
    // One angle from -6 to 6 serves the whole volley, while each shot draws its own speed from -5
    // to -9. speedFactor plays no part here.
    float angle = float(engine::Random::next() % 7);
    if ((engine::Random::next() & 1) == 0) angle = -angle;
    for (const EnemyShot& shot : shots) {
        float speed = -float(5 + engine::Random::next() % 5);
        EnemyShot::launch(scene, shot.kind, getPosition() + Vec2{shot.dx, shot.dy} + offset, angle, speed, shot.sway,
                          shot.picture, shot.shadowDrop);
    }
}

void Boss_Armature::fireFan() {
    float s = float(muzzleShift);
    auto fire = [&](float dx, float dy, float speed) {
        EnemyShot::launch(scene, EnemyProjectile::Bullet10, getPosition() + Vec2{dx, dy}, 0, speed, 0, nullptr, 0);
    };
    // Each row adds a pair 15 points further out. With fanRows at 4 that makes three pairs and the
    // centre bullet, 7 in all; the next volleys have 5, 3 and 1.
    for (int i = 1; i < fanRows; ++i) {
        fire(-15.0f * float(i), 100 + s, -10 * speedFactor);
        fire(15.0f * float(i), 100 + s, -10 * speedFactor);
    }
    fire(0, 105 + s, -10);
    fanRows -= 1;
}

// --- what the scene reads -------------------------------------------------------------------------

int Boss_Armature::getWidth() const {
    return int(getContentSize().width);
}

int Boss_Armature::getLv() const {
    return enemyLvAt(2, scene->passIndex) + scene->bossLvBonus;
}

std::vector<Rect> Boss_Armature::getBoundingRect() {
    // Returns a copy of the scene's rectangles, or an empty list when the scene has none under
    // this name. The key stays the first outline even after a phase change, because switchOutline
    // replaces the entry itself.
    auto it = scene->contourRects.find(kind_->outline);
    return it == scene->contourRects.end() ? std::vector<Rect>{} : it->second;
}
