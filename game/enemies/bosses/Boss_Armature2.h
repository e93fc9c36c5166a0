// Boss 2 (level 2, level 6 and the tutorial): a step machine chained through its movements. The
// clock's fan, then three lasers (the second and third charge faster), then a call for three
// waves of hint missiles and a spray, and round again; from half its hit points the portal walls
// and a coin flip between the clock and the lasers after each "attack4".
#pragma once

#include "base/WeakPtr.h"
#include "enemies/bosses/Boss_Armature.h"

namespace engine {
class Sprite;
}

class Boss_Armature2 : public Boss_Armature {
public:
    static Boss_Armature2* create(MainScene* scene, int x, int arrivalKind);

    void startAttack() override;
    /// Boss 2's wandering: to (kWanderLeft … kWanderRight, 400 … 599) over wanderTime, a rest of
    /// 0 or 1 s, and again.
    void callFunCallback();
    void callBack() override { callFunCallback(); }
    /// Step 1: the fan volleys, then the first laser.
    void attack(float dt) override;
    /// The laser's charge; when it is full the beam.
    void attack2(float dt);
    /// Step 4: the wait before the missile call.
    void attack3(float dt);
    /// The spray after the missile call, then the clock again.
    void attack4(float dt);
    /// One frame of the hint-missile waves.
    void addMissiel(float dt);
    /// One frame of the beam: it grows 20 points and hurts the character it touches.
    void updateLaser(float dt);
    void stopAll() override;
    void boosAnimationEvent(engine::MovementEventType type, const std::string& movementID) override;
    /// The tutorial's end: the boss flies off and the level map follows.
    void inGuide();
    /// What the tutorial's end saves: the coins topped up to 4500 (enough for the shop's step;
    /// more are kept) and the tutorial battle counted as played.
    static void saveTutorialEnd();
    /// The beam's hit area in the scene (empty without a beam).
    engine::Rect laserRect() const;
    /// Frames until the charging laser's beam first grows (0 while it grows; -1 with no laser
    /// charging or beam growing: a fading beam hurts no more).
    int framesUntilBeam() const;
    /// Points the beam grows a frame, and its full length (then it fades, harmless).
    static constexpr int kBeamGrowth = 20, kBeamFull = 800;
    /// Where its wandering takes it across: x from kWanderLeft to kWanderRight.
    static constexpr int kWanderLeft = 100, kWanderRight = 379;
    /// What runs now ("clock", "laser", "beam", "waiting", "missiles", "spray", or "").
    std::string currentStep() const;

    float wanderTime = 1.0f;
    int step = 0;
    int laserLength = 0;
    int waveTimer = 0;
    int wavePeriod = 100;
    int waveIndex = 0;
    engine::WeakPtr<engine::Sprite> beam;

protected:
    using Boss_Armature::Boss_Armature;
    void arrive() override;
    void changePhase() override;

private:
    void startLaser();
    void fireWave(int index);
    void removeBeam();
};
