/*
 * Adds two independent things to an overlay: the practice note, which depends on the scene's
 * practice step, and the keep button, which depends on a running recording. The button's callback
 * hands the battle to BattleRecorder and shows the outcome on the button itself.
 */
#include "replay/KeepReplayButton.h"

#include "battle/MainScene.h"
#include "replay/BattleRecorder.h"
#include "replay/TextButton.h"
#include "scene/Label.h"

#include <filesystem>

using namespace engine;

namespace {
constexpr int kAboveLayout = 2000;
}

void KeepReplayButton::addTo(Node* overlay, MainScene* scene) {
    if (scene->practiceStep >= 0) {
        auto* note = Label::createWithSystemFont(
            "Practice from step " + std::to_string(scene->practiceStep) + ": no coins or unlocks saved", "", 18);
        note->setPosition(240, 690);
        note->setName("Label_practiceNote");
        overlay->addChild(note, kAboveLayout);
    }
    if (!BattleRecorder::instance().recording()) return;
    // The callback is stored in the button, so it holds weak pointers: it must not keep the battle
    // or the button alive, and it does nothing once either is gone.
    WeakPtr<MainScene> battle = scene;
    ui::Button* button =
        TextButton::create(overlay, "Button_keepReplay", "Keep replay", {240, 60}, {200, 56}, {70, 150, 230, 255}, nullptr, 22);
    button->setLocalZOrder(kAboveLayout);
    WeakPtr<ui::Button> self = button;
    button->addTouchEventListener([battle, self](Ref*, ui::Widget::TouchEventType type) {
        MainScene* ended = battle.get();
        ui::Button* pressed = self.get();
        if (type != ui::Widget::TouchEventType::Ended || !ended || !pressed) return;
        std::string path, error;
        const bool kept = BattleRecorder::instance().keep(*ended, path, error);
        if (Label* text = TextButton::label(pressed)) {
            text->setString(kept ? "Replay kept" : "Not kept");
            text->setFontSize(kept ? 22 : 16);
        }
        // Keeping ends the recording whether it succeeds or not, so a second press could achieve
        // nothing.
        pressed->setTouchEnabled(false);
        if (!kept) {
            auto* why = Label::createWithSystemFont(error, "", 14);
            why->setPosition(240, 100);
            pressed->getParent()->addChild(why, kAboveLayout);
        }
    });
}
