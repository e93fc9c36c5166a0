// KV, character 3: heavy angled bullets, and at the top fire level two spinning side shots that
// leave sideways, curve upward and cross the screen.
#pragma once

#include "player/MainRole_Armature.h"

class MainRole_AnimalArmatureKV : public MainRole_Armature {
public:
    /// The battle character on `scene`.
    static MainRole_AnimalArmatureKV* create(MainScene* scene);
    /// The character-select preview on `panel`.
    static MainRole_AnimalArmatureKV* createPreview(engine::Node* panel);

    /// The top fire level with its side shots.
    void showLayerattack1(float) override { attack(9); }
    const char* className() const override { return "MainRole_AnimalArmatureKV"; }

    /// Frames counted by the side shots' timer.
    int sideVolleyCounter = 0;

private:
    using MainRole_Armature::MainRole_Armature;
    bool initKV();
    /// One frame of the pattern of `level`.
    void attack(int level) override;
    /// The side shots' timer (top level).
    void sideShots();
};
