// Boss 1 (levels 1 and 6): three charges down the screen before its phase change, at a fifth, a
// quarter and a third of its hit points; in its second phase the missile hatch and a spray.
#pragma once

#include "enemies/bosses/Boss_Armature.h"

class Boss_Armature1 : public Boss_Armature {
public:
    static Boss_Armature1* create(MainScene* scene, int x, int arrivalKind);

    /// Attacks again playing `movement`: vulnerable, the clock every frame, wandering.
    void restartAll(const std::string& movement);
    void startAttack() override { restartAll("run"); }
    /// Also stops every action and zeroes the counters.
    void stopAll() override;
    /// The eight missiles sliding out of the hatch below the boss.
    void missileAttack();
    void boosAnimationEvent(engine::MovementEventType type, const std::string& movementID) override;

    /// Charges left + 1 (4: none made yet) and loops of "bumpReady" before the next dash.
    int bumpStage = 4;
    int bumpLoops = 2;

protected:
    using Boss_Armature::Boss_Armature;
    bool beforeDeathTest() override;
    void checkPhase() override;
    void specialRoutine(const BossRoutine& r) override;
};
