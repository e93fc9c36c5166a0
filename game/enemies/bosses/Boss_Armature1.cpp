// Boss 1's charges, phase change, restart and missile hatch.
#include "enemies/bosses/Boss_Armature1.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "armature/ArmatureAnimation.h"
#include "base/Create.h"
#include "base/WeakPtr.h"
#include "battle/MainScene.h"
#include "enemies/projectiles/EnemyBulletBossMissile.h"
#include "scene/ClippingRectangleNode.h"
#include "scene/Sprite.h"

#include <array>

using namespace engine;

// Breaks into Boss 1's attack clock for the charges down the screen, the phase change and the
// missile hatch. Each break calls stopAll first, makes the boss invulnerable and leaves the way
// back to a movement event or a delayed action that ends in restartAll. The damage taken brings on
// the charges and the phase change, and bumpStage and phaseTwo keep them from repeating.
Boss_Armature1* Boss_Armature1::create(MainScene* scene, int x, int arrivalKind) {
    return initAndAutorelease(new Boss_Armature1(scene, bossKind(1)),
                              [&](Boss_Armature1* b) { return b->initBoss(x, arrivalKind); });
}

void Boss_Armature1::restartAll(const std::string& movement) {
    invulnerable = false;
    runMovement = movement;
    animation->play(movement);
    // runClock keeps attackCounter, so after a break the clock counts on from the zero stopAll
    // left.
    runClock();
    burstTick = 0;
    callBack();
}

void Boss_Armature1::stopAll() {
    Boss_Armature::stopAll();
    // Ends the wandering and also a running dash or hatch delay, so a caller must start its own
    // actions after stopAll.
    stopAllActions();
    attackCounter = 0;
    burstTick = 0;
}

// A charge at more than a fifth, a quarter, then a third of the hit points gone; one hit starts
// one charge at most, and a hit that starts one cannot kill.
bool Boss_Armature1::beforeDeathTest() {
    static constexpr std::array<int, 5> kDivisor = {0, 0, 3, 4, 5};
    // With 1200 hit points the charges come once the damage passes 240, 300 and 400, at bumpStage
    // 4, 3 and 2. If one hit brings it to 450, the first charge starts and the next counted hit
    // starts the second. The test for stage 1 comes first and keeps the zero entries out of the
    // division.
    if (phaseTwo || bumpStage <= 1 || damageTaken <= hitPoints / kDivisor[size_t(bumpStage)]) return false;
    stopAll();
    bumpStage -= 1;
    animation->play("bumpReady");
    invulnerable = true;
    listenForPhase();
    return true;
}

void Boss_Armature1::checkPhase() {
    if (phaseTwo || damageTaken <= hitPoints / 2) return;
    stopAll();
    phaseTwo = true;
    attackIndex = 0;
    runMovement = "run_2";
    animation->play("ChangeState");
    switchOutline("boss_1_13");
    invulnerable = true;
    listenForPhase();
}

void Boss_Armature1::boosAnimationEvent(MovementEventType type, const std::string& movementID) {
    if (movementID == "bumpReady" && type == MovementEventType::LoopComplete) {
        // The first dash waits for two loops, the later ones for three. "bumpReady" goes on
        // looping during the dash, so the handler is cleared below to keep another loop from
        // starting a second one.
        if (--bumpLoops > 0) return;
        bumpLoops = 3;
        animation->setMovementEventCallFunc(nullptr);
        runAction(Sequence::create(MoveBy::create(1, {0, -500}), MoveTo::create(1, {240, float(stopY)}),
                                   CallFunc::create([this] { restartAll("run"); })));
    } else if (movementID == "ChangeState" && type == MovementEventType::Complete) {
        restartAll("run_2");
    }
}

void Boss_Armature1::specialRoutine(const BossRoutine&) {
    int number = routine;
    stopAll();
    routine = number; // the hatch is this routine until the restart
    invulnerable = true;
    missileAttack();
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([this] {
                                   routine = 0;
                                   restartAll("run_2");
                               })));
}

void Boss_Armature1::missileAttack() {
    Size picture{20, 60};
    if (Sprite* probe = Sprite::create("missile.png")) picture = probe->getContentSize();
    float w = picture.width, h = picture.height;
    ClippingRectangleNode* hatch = ClippingRectangleNode::create(Rect(0, 0, 4 * w, h));
    // Under the middle of the boss: the hatch's place is taken from the boss's anchor point.
    hatch->setPosition(getAnchorPointInPoints() + Vec2{-36, -38 - h});
    addChild(hatch, 10);
    static constexpr std::array<float, 8> kAngles = {-20, 20, -20, 20, 5, -5, 5, -5};
    for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 4; ++k) {
            auto* missile = EnemyBulletBossMissile::create(scene, {9.0f + 18.0f * float(k), 75.0f + 15.0f * float(j)}, -20,
                                                           kAngles[size_t(4 * j + k)]);
            if (!missile) continue;
            hatch->addChild(missile);
            WeakPtr<EnemyBulletBossMissile> self(missile);
            // With a picture 60 high the rows slide from y 75 and 90 to -15 and 0, down through
            // the clipping window. The missile's position is relative to the hatch, so it is
            // converted for startMove.
            missile->runAction(Sequence::create(MoveBy::create(2, {0, -1.5f * h}), CallFunc::create([self] {
                                                    if (EnemyBulletBossMissile* m = self.get())
                                                        m->startMove(m->getParent()->convertToWorldSpace(m->getPosition()));
                                                })));
        }
    }
    // Children still in the hatch go with it, so it outlasts the 2 s slide.
    hatch->runAction(Sequence::create(DelayTime::create(3), RemoveSelf::create()));
}
