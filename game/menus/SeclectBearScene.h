// Character selection: the chosen character on a showcase vehicle that slides out and in when the
// choice changes (arrows or a swipe of more than 50 points, one character per slide, wrapping
// between the first and the last), page dots, a live preview of the character firing, and the
// coins, lives, bombs and shields owned. Every change is saved under "bearIndex" at once. Play
// starts the level's loading pass; Back returns to the level map; the album button opens the
// picture collection. On the first run a short tutorial points at Play and nothing else works.
#pragma once

#include "base/WeakPtr.h"
#include "input/KeyCode.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

#include <string>

class MainRole_Armature;

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Touch;
enum class MovementEventType;
} // namespace engine

class SeclectBearScene : public engine::Layer {
public:
    /// Tags of the two showcases: the one on screen and the spare off screen.
    static constexpr int kShowcaseOnScreen = 0, kShowcaseSpare = 1;
    /// A swipe longer than this (points) changes the character.
    static constexpr float kSwipe = 50;

    static engine::Scene* scene();
    bool init() override;
    void onExit() override;

    void buttonPlayCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonBackCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void buttonLeftCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonRightCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonPintuCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// The previous / the next character.
    void leftCallback();
    void RightCallback();
    /// Rebuilds the firing preview for the current character (and plays its voice line).
    void setMainRoleVisible();
    /// "bear" shows the current character's picture.
    void showBearPicture();
    /// Shows the page dot of the current character only.
    void setDianVisible();
    /// The album button's normal picture cycles through four frames.
    void pintuAnimation(float dt);
    /// Character 4's showcase: once it has arrived, its exhausts and its running movement.
    void DRNAnimationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    /// Leaves for the battle's loading pass.
    void playCallBack();

    const char* className() const override { return "SeclectBearScene"; }

    engine::ui::Widget* layout = nullptr;
    int bearIndex = 1;
    bool tutorialDone = false;
    engine::WeakPtr<MainRole_Armature> preview;
    engine::Vec2 touchStart;
    /// The swipe listener (held by the event dispatcher); null while a slide runs and in the
    /// tutorial.
    engine::EventListenerTouchOneByOne* swipeListener = nullptr;
    int pintuFrame = 1;
    /// Slides run so far (each one a change of character).
    int slides = 0;

private:
    SeclectBearScene() = default;
    template <class T> T* widget(const char* name) const;
    /// Moves the character by `step` (+1 next, -1 previous) and slides the showcases.
    void slide(int step);
    /// An arrow was touched: the button sound, the swipe off until the slide ends, and `step`.
    void arrow(engine::ui::Widget::TouchEventType type, int step);
    void setArrowsEnabled(bool enabled);
    void listenForSwipes();
    void stopSwipes();
    /// The slide ended: swipes are taken again and Play works.
    void swipesAgain();
    void startShowcase(engine::Armature* showcase);
    /// Takes `name` out of the layout onto this layer at `z` (same place).
    engine::ui::Widget* lift(const char* name, int z);
    void tutorialStep();
    void backToMap();
};
