// The first run's tutorial battle: the battle scene against Boss 2 with a guide on top. After a
// short opening the squirrel's panels explain steering, the battle runs until the boss is on the
// field, then three paused steps each wait for one button (shield, rage, bomb): the engine is
// frozen and only that button takes a touch. A while after the bomb the boss leaves, the coins
// are topped up for the shop and the level map follows.
#pragma once

#include "battle/MainScene.h"

#include <array>

class GuideScene : public MainScene {
public:
    /// The three buttons the tutorial teaches, in the order it teaches them.
    enum class Taught { Shield, Rage, Bomb };
    static constexpr int kTaught = 3;

    /// A new scene holding one GuideScene.
    static engine::Scene* scene();
    static GuideScene* create();
    bool init() override;
    const char* className() const override { return "GuideScene"; }

    /// The tutorial's own script: the opening dialogue, a warning, Boss 2, and (never reached
    /// while the boss leaves first) the coin stage that would end the battle.
    void addEnemy(float dt) override;
    /// The opening dialogue ends: the guide takes over with play still held.
    void speakFinishCallback() override;
    /// The shield's time is over: it goes, and no owned shield follows.
    void removeHundunBar(float dt) override;
    /// Only while the battle runs (not during the guide's panels and paused steps).
    void pauseCallback() override;
    /// The upgrade button only clicks during the tutorial.
    void buttonShengjiCallback(engine::Ref* sender, TouchType type) override;
    void buttonjiaqiangCallback(engine::Ref* sender, TouchType type) override;
    void buttonhudunCallback(engine::Ref* sender, TouchType type) override;
    void buttondazhaoCallback(engine::Ref* sender, TouchType type) override;

    /// The guide's step machine, every frame while it counts.
    void update1(float dt);
    /// Waits, every frame, for the boss to come down below y 600: then the shield step.
    void isBossComeOn(float dt);

    /// The button a paused step waits for, if one does.
    bool waitsFor(Taught& out) const;
    /// The HUD name of a taught button ("Button_hudun", "Button_jiaqiang", "Button_dazhao").
    static const char* buttonName(Taught taught);
    engine::ui::Button* button(Taught taught) const;

    int guideStep = 0;
    int stepTimer = 0;
    /// Frames to wait before the next step; -1 while none is due.
    int stepDelay = -1;
    /// The guide has taken over from the opening dialogue.
    bool guideStarted = false;
    /// Per taught button: its step has been reached (the shield's opens the guided uses at
    /// all), its guided use has happened.
    std::array<bool, kTaught> offered{};
    std::array<bool, kTaught> done{};

    engine::ui::ImageView* speech = nullptr;         ///< "guide_speak1", on the first panel
    engine::ui::ImageView* squirrelSpeech = nullptr; ///< "guide_speak_1", beside the squirrel
    engine::ui::Widget* squirrel = nullptr;          ///< "songshu_1"
    std::array<engine::ui::Widget*, 4> panels{};     ///< "Panel_guide1" ... "Panel_guide4"

private:
    GuideScene() = default;
    /// A paused step: the speech, the panel pointing at `taught`, the engine frozen and every HUD
    /// button but `taught` out of touch until it is used.
    void pauseFor(Taught taught, const char* speechFrame, int panel, int nextDelay);
    /// The taught button was used: its panel goes, the other buttons come back as they were,
    /// the engine runs again and the step machine counts on.
    void resumeAfter(Taught taught, int panel);
    /// The guided uses, free of charge.
    void guidedShield();
    void guidedRage();
    void guidedBomb();
    /// The boss leaves and the level map follows (also when the boss is no longer there).
    void leave();
    void removeDialogue();
    static void show(engine::ui::Widget* widget, bool visible);

    /// The HUD buttons' touch state (hudButtons() order) before a paused step held them.
    std::array<bool, 4> heldTouch{};
};
