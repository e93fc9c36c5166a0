// ML, character 1: upright bullets, and at the top two fire levels two beams from emitters on
// either side: short ones every few volleys at level 8, one lasting pair per start of firing at
// level 9. Stopping fire or dying ends every beam.
#pragma once

#include "base/RefPtr.h"
#include "player/MainRole_Armature.h"

class LaserHead;

class MainRole_AnimalArmatureML : public MainRole_Armature {
public:
    /// The battle character on `scene`.
    static MainRole_AnimalArmatureML* create(MainScene* scene);
    /// The character-select preview on `panel`.
    static MainRole_AnimalArmatureML* createPreview(engine::Node* panel);

    /// Level 7's volley and one lasting beam pair.
    void showLayerattack1(float dt) override;
    /// Also arms the lasting beam pair again (even when firing may not start now).
    void swithAttack() override;
    /// Also ends every beam and removes emitters still growing.
    void stopAttack() override;
    /// On death also ends every beam.
    void setState(MainRole_state newState) override;
    const char* className() const override { return "MainRole_AnimalArmatureML"; }

    /// The two emitters last created (kept alive here, so they can be checked after they left).
    engine::RefPtr<LaserHead> beamLeft, beamRight;
    /// A lasting pair may still be made in this period of firing.
    bool beamArmed = true;

private:
    using MainRole_Armature::MainRole_Armature;
    bool initML();
    /// One frame of the pattern of `level`.
    void attack(int level) override;
    /// The beams' timer: short beams every time it runs out; a lasting pair only while armed.
    void beams(bool lasting);
    /// Ends the beams of roleLaserList and removes the emitters still on the character.
    void removeBeams();
};
