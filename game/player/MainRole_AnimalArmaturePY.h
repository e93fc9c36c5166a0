// PY, character 2: a fan of angled bullets on a slower rhythm (a volley every 7th frame).
#pragma once

#include "player/MainRole_Armature.h"

class MainRole_AnimalArmaturePY : public MainRole_Armature {
public:
    /// The battle character on `scene`.
    static MainRole_AnimalArmaturePY* create(MainScene* scene);
    /// The character-select preview on `panel`.
    static MainRole_AnimalArmaturePY* createPreview(engine::Node* panel);

    /// The top fire level.
    void showLayerattack1(float) override { attack(9); }
    const char* className() const override { return "MainRole_AnimalArmaturePY"; }

private:
    using MainRole_Armature::MainRole_Armature;
    bool initPY();
    /// One frame of the pattern of `level`.
    void attack(int level) override;
};
