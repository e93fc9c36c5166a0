// ScriptRunner: what each command does at a frame boundary.
#include "automation/ScriptRunner.h"

#include "automation/CollisionDump.h"
#include "automation/ScriptParser.h"
#include "automation/StateDump.h"
#include "base/GameClock.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "field/coinstage/EnterMoneyBg.h"
#include "platform/AppRunner.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "ui/Widget.h"

#include <cstdio>
#include <cstdlib>

using engine::Director;
using Op = ScriptStep::Op;

// The first widget called `name` in the running scene that is visible with all its ancestors;
// `hidden` tells whether one by that name exists at all.
engine::ui::Widget* ScriptRunner::visibleWidget(engine::Node* node, const std::string& name, bool& hidden) {
    // Searches depth first, parent before children. A node that matches by name but is no widget,
    // or is hidden, does not end the search: its children and later siblings are still tried, so a
    // visible namesake further on wins.
    if (node->getName() == name) {
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
            if (widget->isAncestorsVisible() && widget->isRunning()) return widget;
            // Only ever set here, never cleared, so the caller must pass it in as false. A visible
            // widget that is not running counts as hidden too.
            hidden = true;
        }
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::ui::Widget* found = visibleWidget(child, name, hidden)) return found;
    }
    return nullptr;
}

// Scripts add up: a second load appends its steps behind the first, and pc_ walks them as one
// list.
bool ScriptRunner::load(const std::string& path, std::string& error) {
    // The size of files_ before the push is the slot this path is about to take (0 for the first
    // script, 1 for the second). The push has to follow the parse, or where() would name the wrong
    // file.
    if (!ScriptParser::parseFile(path, int(files_.size()), steps_, error)) return false;
    files_.push_back(path);
    return true;
}

bool ScriptRunner::loadText(const std::string& name, const std::string& text, std::string& error) {
    // Same numbering as load(): the name joins files_ only once its steps are in, so a rejected
    // text takes no slot.
    if (!ScriptParser::parse(name, text, int(files_.size()), steps_, error)) return false;
    files_.push_back(name);
    return true;
}

// A failed expectation gives 1 and a script that could not be carried out gives 2. A run still in
// progress reads as 0, so the code means something only once the verdict is settled.
int ScriptRunner::exitCode() const {
    switch (verdict_) {
    case Verdict::Running:
    case Verdict::Passed:
        return 0;
    case Verdict::Failed:
        return 1;
    case Verdict::BadScript:
        return 2;
    }
    return 0;
}

std::string ScriptRunner::where(const ScriptStep& step) const {
    return files_[size_t(step.source)] + ":" + std::to_string(step.line) + ": ";
}

// An empty message, as on a pass, is not reported. The verdict is set first, so a runEnded() that
// comes after finds it settled and leaves it alone.
void ScriptRunner::stop(Verdict verdict, const std::string& message) {
    verdict_ = verdict;
    message_ = message;
    if (!message.empty()) {
        if (sink_)
            sink_(message);
        else
            std::fprintf(stderr, "zqv: %s\n", message.c_str());
    }
    // With endsGame_ off the director keeps running, and onFrameAt() ignores the frames that
    // follow.
    if (endsGame_) Director::instance().end();
}

void ScriptRunner::onFrame() {
    onFrameAt(Director::instance().getFrameCount());
}

// Runs as many commands as fit into one frame boundary and leaves at the first that needs another
// frame. With touch-down, wait 3, touch-up begun at frame 100, the first two start at 100, the
// wait holds at 101 and 102, and at 103 it ends and touch-up runs in the same call.
void ScriptRunner::onFrameAt(uint64_t frame) {
    if (verdict_ != Verdict::Running) return;
    while (pc_ < steps_.size()) {
        if (!run(steps_[pc_], frame)) {
            // A held frame never comes: the command would wait for ever.
            if (verdict_ == Verdict::Running && Director::instance().getDevOverlay().holdsNextFrame()) {
                const ScriptStep& step = steps_[pc_];
                stop(Verdict::BadScript, where(step) + step.text +
                                             ": waits for frames while the developer overlay pauses the logic "
                                             "(key f6 lets one frame run, key f5 resumes)");
            }
            return;
        }
        // run() also returns true when it has stopped the script, so the verdict must be checked
        // before moving on. pc_ then stays on the command that stopped it.
        if (verdict_ != Verdict::Running) return;
        ++pc_;
        // Makes the next command record its own start frame. Left set, it would count from this
        // command's start and skip its first-call branch.
        stepStarted_ = false;
    }
    // Running off the end is a pass, and so is an empty script at its first frame.
    stop(Verdict::Passed, "");
}

// Settles the verdict when the game ends before the script does. It reports by itself and does not
// go through stop(), which could ask the director to end again.
void ScriptRunner::runEnded(uint64_t frame) {
    if (verdict_ != Verdict::Running) return;
    if (pc_ >= steps_.size()) {
        verdict_ = Verdict::Passed;
        return;
    }
    // The command at pc_ is blamed whether it was partway through or had not started yet.
    const ScriptStep& step = steps_[pc_];
    verdict_ = Verdict::Failed;
    message_ = where(step) + step.text + ": the game ended at frame " + std::to_string(frame) + " before this command finished";
    if (sink_)
        sink_(message_);
    else
        std::fprintf(stderr, "zqv: %s\n", message_.c_str());
}

// Runs one command at frame boundary `frame`; multi-frame commands keep their start in stepStart_.
bool ScriptRunner::run(const ScriptStep& step, uint64_t frame) {
    Director& director = Director::instance();
    // Returning false means "call again at the next frame", and true means finished or stopped.
    // The first call for a step is the one with stepStarted_ still clear.
    bool first = !stepStarted_;
    if (first) {
        stepStarted_ = true;
        stepStart_ = frame;
    }
    // Zero on the first call. The subtraction is unsigned, so frame must not run backwards while a
    // step is in progress.
    uint64_t elapsed = frame - stepStart_;
    // Returns true although the command failed: false would make onFrameAt() treat it as still
    // waiting.
    auto bad = [&](const std::string& reason) {
        stop(Verdict::BadScript, where(step) + step.text + ": " + reason);
        return true;
    };
    switch (step.op) {
    case Op::Wait:
        // wait 0 is done at once, with no frame in between.
        return elapsed >= uint64_t(step.number);
    case Op::TouchDown:
        director.touchBegan({step.x1, step.y1});
        return true;
    case Op::TouchMove:
        director.touchMoved({step.x1, step.y1});
        return true;
    case Op::TouchUp:
        director.touchEnded({step.x1, step.y1});
        return true;
    case Op::TouchCancel:
        director.touchCancelled();
        return true;
    case Op::Tap:
        // The press and the release fall on different boundaries, so the game runs a frame with
        // the touch down.
        if (first) {
            director.touchBegan({step.x1, step.y1});
            return false;
        }
        director.touchEnded({step.x1, step.y1});
        return true;
    case Op::Drag: {
        if (first) {
            director.touchBegan({step.x1, step.y1});
            return false;
        }
        // The fraction comes from the frames elapsed, not from adding up steps. From x 100 to 200
        // in 4 frames the moves are at 125, 150, 175 and 200.
        float t = float(elapsed) / float(step.number);
        engine::Vec2 at{step.x1 + (step.x2 - step.x1) * t, step.y1 + (step.y2 - step.y1) * t};
        // Sets the exact end point, so rounding cannot leave the touch short of it. The last frame
        // sends both a move and the release there.
        if (elapsed >= uint64_t(step.number)) at = {step.x2, step.y2};
        director.touchMoved(at);
        if (elapsed < uint64_t(step.number)) return false;
        director.touchEnded(at);
        return true;
    }
    case Op::TapWidget: {
        if (!first) {
            // Released at the point stored on the press. The widget is not looked up again, since
            // the press may have moved or removed it.
            director.touchEnded({tapX_, tapY_});
            return true;
        }
        engine::Scene* scene = director.getRunningScene();
        if (!scene) return bad("no scene is running");
        if (director.isInTransition()) return bad("a transition is running (wait for scene.inTransition == false first)");
        bool hidden = false;
        engine::ui::Widget* widget = visibleWidget(scene, step.name, hidden);
        if (!widget) {
            return bad(
                std::string(hidden ? "the widget \"" + step.name + "\" is hidden" : "no widget named \"" + step.name + "\"") +
                " in the running scene (" + StateDump::sceneName(scene) + ")");
        }
        engine::Size size = widget->getContentSize();
        // The centre is taken in the widget's own space and then converted, so the positions and
        // scales of its parents are accounted for.
        engine::Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        tapX_ = centre.x;
        tapY_ = centre.y;
        director.touchBegan(centre);
        return false;
    }
    case Op::Key:
        // Press and release come at the same boundary with no frame between. To hold a key over
        // frames, use key-down, wait and key-up.
        director.keyPressed(step.key);
        director.keyReleased(step.key);
        return true;
    case Op::KeyDown:
        director.keyPressed(step.key);
        return true;
    case Op::KeyUp:
        director.keyReleased(step.key);
        return true;
    case Op::Background:
    case Op::Foreground: {
        engine::Application* app = engine::Application::instance();
        if (!app) return bad("there is no application object");
        if (step.op == Op::Background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
        return true;
    }
    case Op::Seed:
        // Both now and for every later battle; seeded without a report so it is not reported twice.
        engine::Random::forceSeed(long(step.number));
        engine::Random::seedStreams(long(step.number));
        if (echo_) echo_("seed " + std::to_string(step.number));
        return true;
    case Op::Date:
        engine::GameClock::setFixedDate(step.year, step.month, step.day);
        if (echo_) echo_(step.text);
        return true;
    case Op::Set:
    case Op::SetUnchecked: {
        engine::SettingsStore& store = engine::SettingsStore::shared();
        // For a bool, any number but zero is true. Both set commands are written the same way
        // here.
        bool ok = step.isBool ? store.setBool(step.name, step.number != 0) : store.setInt(step.name, int(step.number));
        if (!ok) return bad("the settings store did not take the value");
        // Reached only when the store took the value: a command that fails returns through bad()
        // and is not echoed.
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Screenshot: {
        engine::Backend* backend = engine::AppRunner::backend();
        if (!backend) return bad("no backend is running");
        if (!backend->saveScreenshot(step.name)) return bad("cannot write the screenshot " + step.name);
        return true;
    }
    case Op::Dump: {
        std::string error;
        StateDump::Options options;
        options.treeDepth = int(step.number);
        DumpValue dump = StateDump::capture(options);
        if (step.withRects) {
            MainScene* battle = StateDump::runningBattle();
            // The key is added even with no battle running, then holding a default DumpValue.
            dump.set("collisionRects", battle ? CollisionDump::battle(*battle) : DumpValue());
        }
        if (!StateDump::writeFile(dump, step.name, error)) return bad(error);
        return true;
    }
    case Op::Expect:
    case Op::WaitUntil: {
        // The state is captured afresh on each call, so wait-until sees the game as it is at each
        // boundary.
        DumpCheck::Result result = step.check.evaluate(StateDump::captureFor(step.check.path()));
        // Always false for expect, which gets one try. A wait-until with MAXFRAMES 10 started at
        // frame 50 is checked from 50 to 60, and at 60 it gives up.
        bool waiting = step.op == Op::WaitUntil && elapsed < uint64_t(step.number);
        switch (result.outcome) {
        case DumpCheck::Outcome::Held:
            return true;
        case DumpCheck::Outcome::WrongType:
            // Ends even a wait-until at once, without using up its frames.
            return bad(result.reason);
        case DumpCheck::Outcome::NoSuchPath:
            // While waiting, a missing path is tolerated, as it may appear later. At the deadline
            // it counts as a bad script (exit code 2), whereas a value that does not hold is a
            // failure (1).
            if (waiting) return false;
            return bad("no such path in the dump: " + result.reason +
                       (step.op == Op::WaitUntil ? " (after " + std::to_string(elapsed) + " frames)" : ""));
        case DumpCheck::Outcome::NotHeld:
            if (waiting) return false;
            if (step.op == Op::Expect) {
                stop(Verdict::Failed, where(step) + "expect " + step.check.path() + ": wanted " +
                                          DumpCheck::opText(step.check.op()) + " " + step.check.wanted() + ", got " + result.got);
            } else {
                stop(Verdict::Failed, where(step) + "wait-until " + step.check.path() + ": wanted " +
                                          DumpCheck::opText(step.check.op()) + " " + step.check.wanted() + " within " +
                                          std::to_string(step.number) + " frames, got " + result.got);
            }
            return true;
        }
        return true;
    }
    case Op::Hit: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        // The cast turns a negative index into a huge one, so this test refuses it too. The index
        // refers to the list as it is now, so after a kill the same number can mean another enemy.
        if (size_t(step.index) >= battle->enemyList.size())
            return bad("there is no enemy " + std::to_string(step.index) + " (enemyList holds " +
                       std::to_string(battle->enemyList.size()) + ")");
        Enemy_Armature* enemy = battle->enemyList[size_t(step.index)];
        // A true result means the enemy has to leave the list. That is done here by object, not by
        // index.
        if (enemy->collisionWithFatalBullet(int(step.number))) battle->enemyList.eraseObject(enemy);
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Spawn: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        engine::Vec2 at{step.x1, step.y1};
        // Without a position a null goes in, which leaves the choice of place to spawnEnemy().
        if (!battle->spawnEnemy(step.name, step.hasPosition ? &at : nullptr)) return bad("the enemy could not be made");
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Invincible: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        // Any word other than "on" switches it off.
        battle->scriptInvincible = step.name == "on";
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::SkipScript: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        battle->playWithoutScript();
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Boss: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        if (!battle->startBossFight(int(step.number))) return bad("the boss could not be made");
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Carrier: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        // The flag is true for "owl" and false for any other name.
        if (!battle->startCarrierRun(step.name == "owl", step.propKinds)) return bad("the carriers could not be sent");
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Hazard: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        engine::Vec2 at{step.x1, step.y1};
        if (!battle->addHazard(step.name, step.hasPosition ? &at : nullptr)) return bad("the hazard could not be made");
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::CoinStage: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        // Checked before create(), so a second stage is never started on top of a running one.
        if (EnterMoneyBg::isRunningOn(*battle)) return bad("a coin stage is already running");
        if (!EnterMoneyBg::create(battle, 0, step.name == "last")) return bad("the coin stage could not be started");
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Win: {
        MainScene* battle = StateDump::runningBattle();
        if (!battle) return bad("no battle is running");
        battle->levelWon();
        if (echo_) echo_(step.text);
        return true;
    }
    case Op::Quit:
        // Passes at once. Commands after quit are not run, because onFrameAt() sees the settled
        // verdict and returns.
        stop(Verdict::Passed, "");
        return true;
    }
    // Reached only by an op without a case. Returning true steps over it, where false would hold
    // the script on it.
    return true;
}
