// The coin-bonus stage's white flash, which also runs the stage: phase 0 fades in, sets the coin
// road up at full white, fades out and sends the car; the car's departure starts a phase-1 layer,
// which fades in, takes the stage down and, once faded out, lets the level go on or ends the
// battle. After the last level's final step there is no stage: the first flash goes on into the
// closing story.
#pragma once

#include "base/WeakPtr.h"
#include "scene/LayerColor.h"

#include <functional>

class MainScene;

class EnterMoneyBg : public engine::LayerColor {
public:
    /// What shows the battle won when a stage that ends the battle is over (the win overlay).

    /// The stage's flash of `phase` (0 entering, 1 leaving) on `scene`; `endsBattle` when the stage
    /// is the level's last step.
    static EnterMoneyBg* create(MainScene* scene, int phase, bool endsBattle);
    bool init() override;
    /// One frame of the fade and, at full white and at the end, the stage's set-up and take-down.
    void updateColor(float dt);
    /// The car has left: the phase-1 flash starts and this layer goes.
    void isGemDone();
    const char* className() const override { return "EnterMoneyBg"; }
    /// Whether a coin stage (its flash or its car) is on `scene`.
    static bool isRunningOn(const MainScene& scene);

    static constexpr int kAlphaStep = 10;
    static constexpr int kZOrder = 10003;

    MainScene* scene = nullptr;
    int phase = 0;
    bool endsBattle = false;
    int alpha = 0;
    int alphaStep = kAlphaStep;

private:
    EnterMoneyBg(MainScene* owner, int stagePhase, bool last) : scene(owner), phase(stagePhase), endsBattle(last) {}
    /// Full white in phase 0: banner, light, coin road, catch aura and hint.
    void setUpStage();
    /// Full white in phase 1: the normal background back, aura, hint and badge gone.
    void takeDownStage();
    /// Faded out in phase 1: the buttons, the tyre tracks and the next step or the win.
    void finishStage();
    void showWin();
};
