// DRN, character 4: upright heavy bullets, and from fire level 3 on a pair of homing bullets that
// spin out of a loop below the character and chase the nearest enemies.
#pragma once

#include "player/MainRole_Armature.h"

class MainRole_AnimalArmatureDRN : public MainRole_Armature {
public:
    /// The battle character on `scene`.
    static MainRole_AnimalArmatureDRN* create(MainScene* scene);
    /// The character-select preview on `panel`.
    static MainRole_AnimalArmatureDRN* createPreview(engine::Node* panel);

    void attack0(float) override { attack(0); }
    void attack1(float) override { attack(1); }
    void attack2(float) override { attack(2); }
    void attack3(float) override { attack(3); }
    void attack4(float) override { attack(4); }
    void attack5(float) override { attack(5); }
    void attack6(float) override { attack(6); }
    void attack7(float) override { attack(7); }
    void attack8(float) override { attack(8); }
    void attack9(float) override { attack(9); }
    /// A wider top-level volley and the top level's homing pair.
    void showLayerattack1(float dt) override;
    const char* className() const override { return "MainRole_AnimalArmatureDRN"; }

private:
    using MainRole_Armature::MainRole_Armature;
    bool initDRN();
    /// One frame of the pattern of `level`.
    void attack(int level);
    /// The homing pair's timer at `level` (3 to 9).
    void homingPair(int level);
};
