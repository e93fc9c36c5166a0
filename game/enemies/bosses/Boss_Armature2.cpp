// Boss 2's arrival, wandering, step machine, laser, hint-missile waves and tutorial exit.
#include "enemies/bosses/Boss_Armature2.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "enemies/projectiles/HintMissile.h"
#include "player/MainRole_Armature.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace engine;

namespace {

// Runs Boss 2's attacks as a chain: a step schedules its own frame method, unschedules it when its
// count is up, and the next step is started directly or by the end of a movement. For the latter,
// step tells boosAnimationEvent which link follows. The clock, the laser charge, the wait and the
// spray share attackCounter, so each must leave it at the value the next one counts from. The beam
// is a child of the scene, not of the boss, and is therefore held weakly and removed by hand.
constexpr int kBeamWidth = 15;

/// One hint missile of a wave: x, delay in seconds, speed, big.
struct WaveMissile {
    float x, delay, speed;
    bool big = false;
};

// Fired three to a missile call: waves 0 to 2, then 3 to 5, then 6 to 8, then from 0 again. The
// number of waves has to stay a multiple of three, because addMissiel ends a call when the index
// reaches one.
const std::array<std::vector<WaveMissile>, 9> kWaves = {{
    {{100, 0, -18}, {170, 0, -18}, {310, 0, -18}, {380, 0, -18}},
    {{170, 0, -18}, {240, 0, -18}, {310, 0, -18}},
    {{100, 0, -21}, {240, 0, -21}, {380, 0, -21}},
    {{100, 0.625f, -16}, {170, 0.28f, -18}, {310, 0.28f, -18}, {380, 0.625f, -16}},
    {{100, 0, -18}, {170, 0.28f, -18}, {240, 0.83f, -16}, {240, 1.14f, -16}, {310, 0.28f, -18}, {380, 0, -18}},
    {{140, 0.28f, -18}, {240, 0, -18, true}, {340, 0.28f, -18}},
    {{100, 0.67f, -15}, {170, 0.33f, -15}, {240, 0, -15, true}, {310, 0.33f, -15}, {380, 0.67f, -15}},
    {{140, 0.28f, -18, true}, {240, 0, -18}, {340, 0.28f, -18, true}},
    {{100, 0, -18}, {170, 0.28f, -18}, {240, 1, -18}, {240, 1.4f, -18}, {310, 0.28f, -18}, {380, 0, -18}},
}};

} // namespace

Boss_Armature2* Boss_Armature2::create(MainScene* scene, int x, int arrivalKind) {
    return initAndAutorelease(new Boss_Armature2(scene, bossKind(2)),
                              [&](Boss_Armature2* b) { return b->initBoss(x, arrivalKind); });
}

void Boss_Armature2::arrive() {
    animation->play("ChangeState");
    if (arrivalKind != 0) {
        bossArrived();
        return;
    }
    // Arriving plainly it starts when its arrival movement is over, and the ground scrolls on.
    animation->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& id) {
        if (type != MovementEventType::Complete || id != "ChangeState") return;
        animation->setMovementEventCallFunc(nullptr);
        if (!scene->isScheduled(&MainScene::bgMove)) scene->schedule(&MainScene::bgMove);
        startAttack();
    });
}

void Boss_Armature2::startAttack() {
    state = ENEMY_ATTACK;
    callFunCallback();
    attackCounter = 0;
    step = 0;
    // Scheduled under the base class's method, which virtual dispatch leads to the attack below.
    // Unscheduling and isScheduled must name the same method to find it.
    schedule(&Enemy_BossArmature::attack);
}

void Boss_Armature2::callFunCallback() {
    // The range holds 280 values, both ends included: a random 300 leaves 20 and gives x 120.
    float x = float(kWanderLeft + int(engine::Random::next() % unsigned(kWanderRight - kWanderLeft + 1)));
    float y = float(400 + engine::Random::next() % 200);
    float rest = float(engine::Random::next() % 2);
    runWandering(Sequence::create(MoveTo::create(wanderTime, {x, y}), DelayTime::create(rest),
                                  CallFunc::create([this] { callFunCallback(); })));
}

// --- the step machine --------------------------------------------------------------------------

void Boss_Armature2::attack(float) {
    ++attackCounter;
    if (attackCounter == 1) {
        animation->play("attack1");
        listenForPhase();
    }
    // Four fans, on frames 7, 14, 21 and 28; the rest of the interval passes without one.
    if (attackCounter % 7 == 0 && attackCounter <= 28) fireFan();
    if (attackCounter <= attackInterval) return;
    attackCounter = 0;
    fanRows = 4;
    unschedule(&Enemy_BossArmature::attack);
    step = 1;
    startLaser();
}

// Leaves attackCounter alone: the charge counts from 0 after the clock and from 120 after an
// earlier laser.
void Boss_Armature2::startLaser() {
    routine = 2;
    schedule(&Boss_Armature2::attack2);
}

void Boss_Armature2::attack2(float) {
    ++attackCounter;
    if (attackCounter == attackInterval - 10) {
        stopAllActions();
        animation->play("attack2");
        listenForPhase();
    }
    if (attackCounter <= attackInterval) return;
    // With an interval of 180, say, the first charge takes 181 frames and the next two 61 each.
    // The interval must be at least 131, or the count starts beyond the frame that plays
    // "attack2".
    attackCounter = 120; // the next laser charges faster
    wanderTime = 0.2f;
    unschedule(&Boss_Armature2::attack2);
    // Has to come before the new beam is stored and updateLaser scheduled, since it clears both.
    removeBeam();
    Sprite* ray = Sprite::create("xian.png");
    if (!ray) return;
    ray->setTextureRect(Rect(0, kBeamFull, kBeamWidth, 0));
    ray->setAnchorPoint({0.5f, 1});
    ray->setPosition(convertToWorldSpaceAR({14, -30}));
    scene->addChild(ray, 1501);
    beam = ray;
    laserLength = 0;
    schedule(&Boss_Armature2::updateLaser);
}

Rect Boss_Armature2::laserRect() const {
    Sprite* ray = beam.get();
    return ray ? ray->getBoundingBox() : Rect();
}

int Boss_Armature2::framesUntilBeam() const {
    if (isScheduled(&Boss_Armature2::updateLaser)) return 0;
    // The charge ends on the frame its counter passes the interval.
    if (isScheduled(&Boss_Armature2::attack2)) return std::max(1, attackInterval + 1 - attackCounter);
    return -1;
}

void Boss_Armature2::updateLaser(float) {
    Sprite* ray = beam.get();
    if (!ray) {
        unschedule(&Boss_Armature2::updateLaser);
        return;
    }
    // The visible strip is the last part of the texture: rows 780 to 800 on the first frame, 760
    // to 800 on the second, all 800 on the fortieth. The next frame passes kBeamFull and starts
    // the fade.
    int old = laserLength;
    laserLength += kBeamGrowth;
    if (laserLength <= kBeamFull) {
        // The beam hangs from the boss's muzzle and grows downward; it hurts where it is drawn.
        ray->setTextureRect(Rect(0, float(kBeamFull - kBeamGrowth - old), kBeamWidth, float(old + kBeamGrowth)));
        ray->setPosition(convertToWorldSpaceAR({14, -30}));
        if (MainRole_Armature* role = scene->mainRole) {
            Rect area = ray->getBoundingBox();
            const AffineTransform& toScene = role->getNodeToParentTransform();
            // The character's rectangles are in its own space and the beam's box is in the
            // scene's, so they are converted first. The break limits the beam to one hit a frame,
            // however many rectangles it touches.
            for (const Rect& r : scene->roleRects) {
                if (toScene.applyToRect(r).intersectsRect(area)) {
                    scene->collisionWithBossLaser();
                    break;
                }
            }
        }
        return;
    }
    laserLength = 0;
    unschedule(&Boss_Armature2::updateLaser);
    // The fade runs on the beam, so the boss may be gone or dead when it ends. Three lasers take
    // step from 1 to 4, which is what ends their repetition.
    WeakPtr<Boss_Armature2> self(this);
    ray->runAction(Sequence::create(FadeOut::create(1), CallFunc::create([self] {
                                        Boss_Armature2* boss = self.get();
                                        if (!boss || boss->state == ENEMY_DEAD) return;
                                        boss->animation->play("attack2Done");
                                        boss->listenForPhase();
                                        boss->step += 1;
                                    }),
                                    RemoveSelf::create()));
}

void Boss_Armature2::removeBeam() {
    // The cleanup also drops a fade in progress, so its callback cannot advance step after a stop.
    if (Sprite* ray = beam.get()) ray->removeFromParentAndCleanup(true);
    beam.reset();
    laserLength = 0;
    unschedule(&Boss_Armature2::updateLaser);
}

void Boss_Armature2::attack3(float) {
    if (++attackCounter <= attackInterval) return;
    attackCounter = 0;
    stopAllActions();
    animation->play("attack3");
    listenForPhase();
    // Set for the end of "attack3", which starts the spray. The waves run beside it on waveTimer,
    // so the two counts do not disturb each other.
    step = 5;
    unschedule(&Boss_Armature2::attack3);
    routine = 5;
    schedule(&Boss_Armature2::addMissiel);
}

void Boss_Armature2::addMissiel(float) {
    ++waveTimer;
    if (waveTimer % wavePeriod != 0) return;
    fireWave(waveIndex);
    waveIndex = (waveIndex + 1) % int(kWaves.size());
    // With a period of 100 the waves come on ticks 100, 200 and 300. stopAll leaves waveIndex as
    // it is, so a call cut short is completed by the next one.
    if (waveIndex % 3 == 0) {
        unschedule(&Boss_Armature2::addMissiel);
        waveTimer = 0;
    }
}

void Boss_Armature2::fireWave(int index) {
    for (const WaveMissile& m : kWaves[size_t(index)]) HintMissile::create(scene, m.big ? 0 : 1, {m.x, 850}, m.speed, m.delay);
}

void Boss_Armature2::attack4(float) {
    ++attackCounter;
    if (attackCounter == attackInterval) {
        animation->play("attack1");
        listenForPhase();
    }
    // One volley a frame for twelve frames, beginning three frames after "attack1" is set off.
    if (attackCounter > attackInterval + 2 && attackCounter <= attackInterval + 14) {
        static constexpr EnemyShot kSpray[] = {{EnemyProjectile::Bullet5, -50, 150}, {EnemyProjectile::Bullet5, 50, 150}};
        fireSpray(kSpray, {0, 0});
    }
    if (attackCounter <= 2 * attackInterval) return;
    attackCounter = 0;
    unschedule(&Boss_Armature2::attack4);
    routine = 0;
    step = 0;
    schedule(&Enemy_BossArmature::attack);
}

void Boss_Armature2::boosAnimationEvent(MovementEventType type, const std::string& id) {
    if (type != MovementEventType::Complete || state != ENEMY_ATTACK) return;
    // Any completed movement sets the boss wandering again, which the laser charge and the missile
    // call had stopped. This leg still uses the old wanderTime, even where it is changed below.
    callFunCallback();
    if (id == "attack2Done") {
        if (step == 2 || step == 3) {
            startLaser();
        } else if (step == 4) {
            attackCounter = 0;
            wanderTime = 1.0f;
            routine = 3;
            schedule(&Boss_Armature2::attack3);
        }
    } else if (id == "attack3" && step == 5) {
        routine = 4;
        schedule(&Boss_Armature2::attack4);
    } else if (id == "attack4" && step == 6) {
        // Step 6 is set by changePhase, whose stopAll left attackCounter at 0, so either branch
        // begins with a full count.
        animation->play("attack4Done");
        listenForPhase();
        if ((engine::Random::next() % 2) == 1) {
            step = 0;
            schedule(&Enemy_BossArmature::attack);
        } else {
            step = 1;
            startLaser();
        }
    }
}

// --- phase change, stop, tutorial exit -----------------------------------------------------------

void Boss_Armature2::changePhase() {
    stopAll();
    phaseTwo = true;
    // Otherwise the wandering would pull against the move to the middle.
    stopWandering();
    animation->play("run");
    runAction(Sequence::create(MoveTo::create(1, {240, 500}), CallFunc::create([this] {
                                   animation->play("attack4");
                                   listenForPhase();
                                   step = 6;
                                   // The portal walls of this phase come with the hazards.
                               })));
}

void Boss_Armature2::stopAll() {
    Boss_Armature::stopAll();
    unschedule(&Boss_Armature2::attack2);
    unschedule(&Boss_Armature2::attack3);
    unschedule(&Boss_Armature2::attack4);
    unschedule(&Boss_Armature2::addMissiel);
    removeBeam();
    // The lasers shorten it to 0.2 s, so a stop between them must restore it.
    wanderTime = 1.0f;
    attackCounter = 0;
}

// The order decides where steps overlap: the spray hides the missile waves, and the waves hide the
// clock. While a beam fades none of the laser's methods is scheduled.
std::string Boss_Armature2::currentStep() const {
    if (isScheduled(&Boss_Armature2::updateLaser)) return "beam";
    if (isScheduled(&Boss_Armature2::attack2)) return "laser";
    if (isScheduled(&Boss_Armature2::attack3)) return "waiting";
    if (isScheduled(&Boss_Armature2::attack4)) return "spray";
    if (isScheduled(&Boss_Armature2::addMissiel)) return "missiles";
    if (isScheduled(&Enemy_BossArmature::attack)) return "clock";
    return "";
}

void Boss_Armature2::saveTutorialEnd() {
    if (getSetting(IntSetting::money) <= 4499) setSetting(IntSetting::money, 4500);
    setSetting(BoolSetting::isGuideing, true);
}

void Boss_Armature2::inGuide() {
    saveTutorialEnd();
    stopAll();
    // Clears the wandering before the flight, which is itself an action and must come after this.
    stopAllActions();
    if (scene->bossLv) scene->bossLv->setVisible(false);
    scene->stopMainRoleAttack();
    // From y 500 the flight to 900 takes 3 s; from 800 or higher it takes no time, as the lower
    // bound rules out a negative duration.
    float seconds = std::max(0.0f, (800 - getPositionY()) / 100);
    runAction(Sequence::create(MoveTo::create(seconds, {getPositionX(), 900}),
                               CallFunc::create([] { SceneFlow::tutorialDone(); }), RemoveSelf::create()));
}
