/*
 * Builds the playback strip and keeps it in step with ReplayPlayer, which holds all playback
 * state; the strip stores only pointers to its widgets. Button callbacks change the player, and
 * refresh reads the result back into the texts and scales. Touches come in through touchAt, which
 * picks the button by its slot order.
 */
#include "replay/ReplayControls.h"

#include "app/GameFlags.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/TextButton.h"
#include "scene/Label.h"
#include "scene/LayerColor.h"

using namespace engine;

namespace {

constexpr float kStripY = 762;
constexpr int kAboveEverything = 20000;

} // namespace

ReplayControls* ReplayControls::create(Node* parent) {
    ReplayControls* controls = initAndAutorelease(new ReplayControls());
    if (controls) parent->addChild(controls, kAboveEverything);
    return controls;
}

bool ReplayControls::init() {
    if (!Layer::init()) return false;
    addChild(LayerColor::create({10, 10, 30, 200}, 480, 76), -1);
    // kStripY is the middle of the strip: 762 - 38 puts its lower edge at 724, and the height of
    // 76 takes it up to 800.
    setPosition(0, kStripY - 38);
    status_ = Label::createWithSystemFont("", "", 16);
    status_->setPosition(240, 62);
    addChild(status_);
    ReplayPlayer& player = ReplayPlayer::instance();
    const Color4B grey{200, 200, 210, 255}, red{190, 60, 60, 255};
    pause_ = TextButton::create(this, "Button_replayPause", "Pause", {52, 26}, {88, 40}, grey,
                                [&player] { player.setPaused(!player.paused()); });
    // The slots matter: 1 to 3 must hold the speeds 1, 2 and 4 in this order, because refresh
    // works out the speed from the index.
    buttons_[0] = pause_;
    buttons_[1] = TextButton::create(this, "Button_replay1x", "1x", {142, 26}, {72, 40}, grey, [&player] { player.setSpeed(1); });
    buttons_[2] = TextButton::create(this, "Button_replay2x", "2x", {222, 26}, {72, 40}, grey, [&player] { player.setSpeed(2); });
    buttons_[3] = TextButton::create(this, "Button_replay4x", "4x", {302, 26}, {72, 40}, grey, [&player] { player.setSpeed(4); });
    buttons_[4] =
        TextButton::create(this, "Button_replayLeave", "Leave", {414, 26}, {100, 40}, red, [&player] { player.leave(); });
    refresh();
    return true;
}

void ReplayControls::refresh() {
    const ReplayPlayer& player = ReplayPlayer::instance();
    // The end wins over a pause, and a pause over the speed, so just one state is shown.
    std::string state = player.ended() ? "End of replay" : player.paused() ? "Paused" : std::to_string(player.speed()) + "x";
    // The strip covers the HUD's coin count: it shows the coins itself.
    const MainScene* battle = mainS.get();
    // The battle may already be gone, in which case the coin text is left out.
    const std::string coins = battle ? "  coins " + std::to_string(battle->moneyEarned) : "";
    if (status_)
        status_->setString("REPLAY  " + ReplayFile::lengthText(player.played()) + " / " +
                           ReplayFile::lengthText(player.length()) + "  " + state + coins);
    if (Label* text = TextButton::label(pause_)) text->setString(player.paused() ? "Play" : "Pause");
    // The speed playing is marked.
    for (int n = 1; n <= 3; ++n) {
        // Slot n stands for speed 2 to the power n - 1, so slot 3 gives 1 << 2 = 4. A pause keeps
        // the mark; the end of the replay clears it.
        const bool on = !player.ended() && player.speed() == (1 << (n - 1));
        if (buttons_[size_t(n)]) buttons_[size_t(n)]->setScale(on ? 1.1f : 1.0f);
    }
}

// Takes the first button in slot order that contains the point and returns at once, so one touch
// presses at most one button; a touch elsewhere does nothing.
void ReplayControls::touchAt(Vec2 at) {
    for (ui::Button* button : buttons_) {
        if (button && button->hitTest(at)) {
            button->press();
            return;
        }
    }
}
