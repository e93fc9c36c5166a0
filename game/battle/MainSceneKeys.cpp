// MainScene: the battle on keys and a game controller.
//
// The arrows (WASD, the d-pad and the left stick arrive as them) steer the character at
// kKeySteerSpeed points a frame, about what a finger does crossing the screen in a second, and it
// leans as it does under a finger. The HUD buttons have keys: each press goes through the
// button's own touch path, so a button the battle has disabled ignores its key as it ignores a
// tap. While a keyboard or a pad was used last, each button shows its key. While an overlay with
// buttons is up (pause, revive offer, win, lose), the arrows, Tab, Enter and Space move the focus
// between its buttons and press them, as they do in the menus.
#include "app/GameFlags.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "input/Event.h"
#include "input/KeyCode.h"
#include "player/MainRole_Armature.h"
#include "scene/Label.h"
#include "ui/Button.h"
#include "ui/FocusNavigator.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kKeySteerSpeed = 7;

struct ButtonKey {
    ui::Button* MainScene::*button;
    KeyCode key, pad;
    const char* keyLabel;
    const char* padLabel;
};

// Enter is also pad A (listeners receive what a pad button means).
constexpr ButtonKey kButtonKeys[] = {
    {&MainScene::buttonJiaqiang, KeyCode::Space, KeyCode::Enter, "SPACE", "A"},
    {&MainScene::buttonDazhao, KeyCode::X, KeyCode::PadX, "X", "X"},
    {&MainScene::buttonHudun, KeyCode::C, KeyCode::PadY, "C", "Y"},
    {&MainScene::buttonShengji, KeyCode::V, KeyCode::PadSelect, "V", "SELECT"},
    {&MainScene::buttonBack, KeyCode::P, KeyCode::PadStart, "ESC", "START"},
};

int directionIndex(KeyCode code) {
    switch (code) {
    case KeyCode::Up:
        return 0;
    case KeyCode::Down:
        return 1;
    case KeyCode::Left:
        return 2;
    case KeyCode::Right:
        return 3;
    default:
        return -1;
    }
}

} // namespace

// Every key is the battle's own: none moves a menu focus over the HUD.
void MainScene::onKeyPressed(int keyCode, Event* event) {
    if (event) event->stopPropagation();
    KeyCode code = KeyCode(keyCode);
    Node* overlay = topOverlay();
    if (overlay && ui::FocusNavigator::shared().handleKey(overlay, code, true)) return;
    if (int d = directionIndex(code); d >= 0) {
        if (!overlay) steerKeys[d] = true;
        return;
    }
    for (const ButtonKey& k : kButtonKeys) {
        if (code != k.key && code != k.pad) continue;
        if (k.button == &MainScene::buttonBack && isInPause) {
            continueFromPause();
        } else if (ui::Button* button = this->*k.button) {
            button->press();
        }
        return;
    }
}

// Back (Escape, pad B) pauses when let go, and on the pause overlay resumes.
void MainScene::onKeyReleased(int keyCode, Event* event) {
    if (event) event->stopPropagation();
    KeyCode code = KeyCode(keyCode);
    if (int d = directionIndex(code); d >= 0) {
        steerKeys[d] = false;
        return;
    }
    if (code != KeyCode::Back) return;
    if (isInPause) {
        continueFromPause();
    } else {
        pauseCallback();
    }
}

void MainScene::steerByKeys() {
    showKeyHints();
    float dx = float(int(steerKeys[3]) - int(steerKeys[2]));
    float dy = float(int(steerKeys[0]) - int(steerKeys[1]));
    bool steering = dx != 0 || dy != 0;
    if (steering) {
        float scale = kKeySteerSpeed / std::sqrt(dx * dx + dy * dy);
        moveMainRoleBy({dx * scale, dy * scale});
    } else if (keySteering) {
        onTouchEnded(nullptr, nullptr); // the keys let go as a finger lifts: upright again
    }
    keySteering = steering;
}

void MainScene::showKeyHints() {
    InputDevice device = Director::instance().getInputDevice();
    if (device == keyHintDevice) return;
    keyHintDevice = device;
    for (const ButtonKey& k : kButtonKeys) {
        ui::Button* button = this->*k.button;
        if (!button) continue;
        auto* hint = dynamic_cast<Label*>(button->getChildByName("keyHint"));
        if (!hint) {
            hint = Label::createWithSystemFont("", "", 16);
            hint->setName("keyHint");
            hint->setTextColor({255, 230, 90, 255});
            // Above a button in the lower half of the screen, below one in the upper half.
            Size size = button->getContentSize();
            bool upper = button->convertToWorldSpace({size.width / 2, size.height / 2}).y > 400;
            hint->setPosition(size.width / 2, upper ? -10 : size.height + 10);
            button->addChild(hint, 10);
        }
        hint->setString(device == InputDevice::Pad ? k.padLabel : k.keyLabel);
        hint->setVisible(device != InputDevice::Touch);
    }
}
