// PY, character 2: a fan of angled bullets on a slower rhythm (a volley every 7th frame).
#pragma once

#include "player/MainRole_Armature.h"

class MainRole_AnimalArmaturePY : public MainRole_Armature {
public:
    /// The battle character on `scene`.
    static MainRole_AnimalArmaturePY* create(MainScene* scene);
    /// The character-select preview on `panel`.
    static MainRole_AnimalArmaturePY* createPreview(engine::Node* panel);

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
    /// The top fire level.
    void showLayerattack1(float) override { attack(9); }
    const char* className() const override { return "MainRole_AnimalArmaturePY"; }

private:
    using MainRole_Armature::MainRole_Armature;
    bool initPY();
    /// One frame of the pattern of `level`.
    void attack(int level);
};
