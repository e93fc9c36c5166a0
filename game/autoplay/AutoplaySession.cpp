/*
 * Drives one battle from a per-frame hook: chained after the hook already set, it waits for a
 * battle scene, counts deaths, checks for an end and otherwise passes the frame to the player.
 * prepare() must write its settings before the battle loads, and takes the snapshot first. A
 * decided result ends the frame handling but leaves the settings as they are; stop() or the hook's
 * last frame puts them back. Both are guarded by stopped_, so whichever comes first does it.
 */
#include "autoplay/AutoplaySession.h"

#include "app/GameFlags.h"
#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "automation/DumpRegistry.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "menus/FirstScene.h"
#include "player/MainRole_Armature.h"
#include "scene/Scene.h"

using engine::Director;

namespace {

AutoplaySession* g_current = nullptr;

} // namespace

AutoplaySession::AutoplaySession(Plan plan) : plan_(plan) {
    g_current = this;
}

AutoplaySession::~AutoplaySession() {
    // A session created later has taken the pointer over and keeps it.
    if (g_current == this) g_current = nullptr;
}

AutoplaySession* AutoplaySession::current() {
    return g_current;
}

void AutoplaySession::installDump() {
    DumpRegistry::addBattleFields(
        [](const engine::Node&, DumpValue& out) {
            AutoplaySession* session = current();
            if (!session || session->stopped_) return;
            DumpValue section = DumpValue::object();
            session->player_.dumpFields(section);
            section.set("livesLost", DumpValue::integer(session->livesLost_));
            section.set("battleFrames", DumpValue::integer(static_cast<long long>(session->battleFrames_)));
            out.set("autoplay", std::move(section));
        },
        "autoplay");
}

void AutoplaySession::prepare() {
    // Taken before the first write below; a second call keeps the first snapshot, as a new one
    // would record the plan's own values.
    if (plan_.restoreSettings && !snapshot_.taken()) snapshot_.take();
    // 0 means the saved choice, stored in the plan so that the upgrades and the result line use
    // the real number.
    if (plan_.level == 0) plan_.level = getSetting(IntSetting::selectPassIndex);
    if (plan_.character == 0) plan_.character = getSetting(IntSetting::bearIndex);
    setSetting(IntSetting::selectPassIndex, plan_.level);
    setSetting(IntSetting::bearIndex, plan_.character);
    SceneFlow::setTutorialSkipped(true);
    UpgradePlan::apply(plan_.upgrades, plan_.level);
}

void AutoplaySession::startBattle() {
    started_ = true;
    preloadMenuPasses();
    prepare();
    Director::instance().replaceScene(LoadingScene::scene(4));
}

void AutoplaySession::install(std::function<void(AutoplaySession&)> ended) {
    ended_ = std::move(ended);
    Director& director = Director::instance();
    std::function<void()> before = director.frameHook();
    director.setFrameHook([this, before] {
        if (before) before();
        Director& running = Director::instance();
        // Counts the frame under way: with runFrames 600 this holds from a count of 599.
        bool lastFrame = plan_.runFrames > 0 && running.getFrameCount() + 1 >= plan_.runFrames;
        if (!running.hasEnded()) onFrame();
        // A result decided earlier skips giveUp() but still needs the settings put back, unless
        // stop() has done so.
        if ((running.hasEnded() || lastFrame) && !stopped_) {
            // A script or --frames ends the run.
            // The finger stays down: no frame follows that it could change, and a recording of the
            // run ends as the run did.
            if (result_ == Result::Running) giveUp("stopped before the battle ended");
            stopped_ = true;
            snapshot_.restore();
        }
    });
    if (!plan_.yieldToPlayer) return;
    Director::InputObserver watching = director.inputObserver();
    director.setInputObserver([this, watching](Director::InputKind kind, engine::Vec2 at, engine::KeyCode code) {
        if (watching) watching(kind, at, code);
        // The autoplayer's own touches must not count as a takeover.
        if (AutoPlayer::injecting() || stopped_ || result_ != Result::Running) return;
        yielded_ = true;
        stop();
        // result_ is still Running here: the callback can tell a takeover by yielded().
        if (ended_) ended_(*this);
    });
}

void AutoplaySession::onFrame() {
    if (stopped_ || result_ != Result::Running) return;
    if (plan_.fromTitle && !started_ && FirstScene::isSettled()) {
        startBattle();
        return;
    }
    MainScene* scene = mainS.get();
    if (!scene || !scene->mainRole) {
        // No scene before the battle only means waiting; once it has begun, it means a loss.
        if (inBattle_) finish(Result::Lost, "the battle ended without a win");
        return;
    }
    inBattle_ = true;
    ++battleFrames_;
    MainRole_Armature* role = scene->mainRole;
    bool dead = role->state == MAINROLE_DEAD;
    // Counts on the change to dead alone: a role dead for 40 frames in a row costs one life.
    if (dead && !wasDead_) {
        ++livesLost_;
        lastDeathFrame_ = battleFrames_;
        died_ = true;
    }
    wasDead_ = dead;
    coins_ = scene->moneyEarned;
    if (scene->won) {
        finish(Result::Won, "");
        return;
    }
    if (isInReviveLayer) {
        finish(Result::Lost, "");
        return;
    }
    // With a limit of 250000 the 250000th frame is still played and the next one loses.
    if (battleFrames_ > plan_.frameLimit) {
        finish(Result::Lost, "out of time after " + std::to_string(plan_.frameLimit) + " frames");
        return;
    }
    player_.onFrame(*scene);
}

void AutoplaySession::finish(Result result, std::string reason) {
    // Set before the callback, which can read it; no longer Running, it also keeps onFrame() from
    // finishing twice.
    result_ = result;
    reason_ = std::move(reason);
    player_.release();
    if (ended_) ended_(*this);
}

void AutoplaySession::giveUp(std::string reason) {
    // A battle already won or lost keeps its result and reason.
    if (result_ != Result::Running) return;
    result_ = Result::Lost;
    reason_ = std::move(reason);
}

void AutoplaySession::stop() {
    if (stopped_) return;
    stopped_ = true;
    player_.release();
    snapshot_.restore();
}

std::string AutoplaySession::resultLine() const {
    std::string line = std::string("autoplay: ") +
                       (result_ == Result::Won    ? "won"
                        : result_ == Result::Lost ? "lost"
                                                  : "running") +
                       " level " + std::to_string(plan_.level) + " character " + std::to_string(plan_.character) + " upgrades " +
                       UpgradePlan::name(plan_.upgrades) + ": frames " + std::to_string(battleFrames_) + ", lives lost " +
                       std::to_string(livesLost_) + ", coins " + std::to_string(coins_);
    if (died_) line += ", last death at frame " + std::to_string(lastDeathFrame_);
    if (!reason_.empty()) line += ", " + reason_;
    return line;
}
