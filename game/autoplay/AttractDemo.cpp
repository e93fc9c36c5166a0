/*
 * Starts a self-playing battle once the settled title has gone long enough without input, then
 * returns to the title. The director's frame hook drives it: each frame consumes the input flag
 * raised by the observer, then advances or ends the current session, or counts idle time. A held
 * session is what marks a demo as running.
 */
#include "autoplay/AttractDemo.h"

#include "autoplay/AutoplaySession.h"
#include "director/Director.h"
#include "menus/FirstScene.h"
#include "scene/Scene.h"

using engine::Director;

namespace {

struct State {
    bool installed = false;
    bool enabled = false;
    /// The frame the title showed from (without input since), or none.
    bool onTitle = false;
    uint64_t idleSince = 0;
    /// The player's input since the last frame.
    bool input = false;
    std::unique_ptr<AutoplaySession> session;
    /// The battle ended: the title comes back on the next frame.
    bool ending = false;
    int demos = 0;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void AttractDemo::enable(bool on) {
    State& s = state();
    s.enabled = on;
    // Switching off lets a demo already running play on, since onFrame looks at the session before
    // this flag.
    if (!on || s.installed) return;
    s.installed = true;
    Director& director = Director::instance();
    std::function<void()> hook = director.frameHook();
    director.setFrameHook([hook] {
        if (hook) hook();
        if (!Director::instance().hasEnded()) onFrame();
    });
    Director::InputObserver observer = director.inputObserver();
    director.setInputObserver([observer](Director::InputKind kind, engine::Vec2 at, engine::KeyCode code) {
        if (observer) observer(kind, at, code);
        // The autoplayer's own touches arrive here too; counting them would end the demo at its
        // first one.
        if (!AutoPlayer::injecting()) state().input = true;
    });
}

bool AttractDemo::enabled() {
    return state().enabled;
}

AutoplaySession* AttractDemo::running() {
    return state().session.get();
}

void AttractDemo::reset() {
    State& s = state();
    if (s.session) s.session->stop();
    s.session.reset();
    s.onTitle = s.input = s.ending = false;
    s.installed = false;
    s.demos = 0;
}

void AttractDemo::onFrame() {
    State& s = state();
    uint64_t frame = Director::instance().getFrameCount();
    bool input = s.input;
    s.input = false;
    if (s.session) {
        if (input || s.ending) {
            finish();
            return;
        }
        s.session->onFrame();
        return;
    }
    if (!s.enabled || !FirstScene::isSettled()) {
        s.onTitle = false;
        return;
    }
    // Title settled at frame 500, input seen at 900: the wait restarts and the demo starts at
    // frame 2100.
    if (!s.onTitle || input) {
        s.onTitle = true;
        s.idleSince = frame;
    }
    if (frame - s.idleSince >= kIdleFrames) start();
}

void AttractDemo::start() {
    State& s = state();
    AutoplaySession::Plan plan;
    // Demo 0 gives level 1, character 1; demo 6 gives level 1, character 3; the pairs repeat after
    // 12.
    plan.level = 1 + s.demos % 6;
    plan.character = 1 + s.demos % 4;
    plan.upgrades = UpgradePlan::Kind::Recommended;
    plan.frameLimit = kBattleFrames;
    ++s.demos;
    s.onTitle = false;
    s.ending = false;
    s.session = std::make_unique<AutoplaySession>(plan);
    // Only raises a flag: finish destroys the session, which must not happen inside its own
    // callback.
    s.session->onEnded([](AutoplaySession&) { state().ending = true; });
    s.session->startBattle();
}

void AttractDemo::finish() {
    State& s = state();
    s.session->stop();
    s.session.reset();
    s.ending = false;
    Director::instance().replaceScene(FirstScene::scene());
}
