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

    /// A wider top-level volley and the top level's homing pair.
    void showLayerattack1(float dt) override;
    const char* className() const override { return "MainRole_AnimalArmatureDRN"; }

private:
    using MainRole_Armature::MainRole_Armature;
    bool initDRN();
    /// One frame of the pattern of `level`.
    void attack(int level) override;
    /// The homing pair's timer at `level` (3 to 9).
    void homingPair(int level);
};
