/*
 * Runs the game as a stack of scenes advanced one logic frame at a time. Scene requests change the
 * stack at once but only note the next scene, which mainLoop brings in at a frame boundary through
 * setNextScene. A frame passes the hooks, the overlay's hold, queued tasks, the scene change, then
 * timers and actions, and leaves a time sample that render completes with its own. Input passes
 * the observer and interceptor before the dispatcher, overlay keys being taken out first. Of the
 * shared state only the task queue is locked; the rest is for the main thread.
 */
#include "director/Director.h"

#include "audio/AudioEngine.h"
#include "base/Color4B.h"
#include "base/GameClock.h"
#include "base/ReleasePool.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

namespace engine {

Director& Director::instance() {
    static Director director;
    return director;
}

// Runs while the members still exist, so scenes left over get their exit and cleanup calls.
Director::~Director() { reset(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    next_ = scene;
    sendCleanupToScene_ = false;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    sendCleanupToScene_ = true;
    // The stack lets go of the old scene here, but running_ still holds it until setNextScene has
    // made its exit calls.
    stack_.back() = scene;
    next_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene stays on the stack to be entered again, so it must exit without cleanup.
    sendCleanupToScene_ = false;
    stack_.emplace_back(scene);
    next_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    if (stack_.empty()) {
        // No scene is left to switch to, so the last one stays in running_ until reset() cleans it
        // up.
        end();
        return;
    }
    sendCleanupToScene_ = true;
    next_ = stack_.back();
}

void Director::end() { ended_ = true; }

// The pointers are not retained; they hold good only while the stack or another owner keeps the
// scenes.
std::vector<Scene*> Director::getSceneStack() const {
    std::vector<Scene*> out;
    for (const auto& s : stack_) out.push_back(s.get());
    return out;
}

bool Director::isInTransition() const { return running_ && running_->isTransition(); }

// Hook order when changing scenes without a transition: the outgoing scene's
// onExitTransitionDidStart, onExit (and cleanup when it is replaced or popped), then the incoming
// scene's onEnter and onEnterTransitionDidFinish. A transition scene makes those calls itself
// around its run, so the scene it brings in is not entered twice.
void Director::setNextScene() {
    RefPtr<Scene> incoming = next_;
    // Emptied before any hook runs, so a scene change asked for inside onEnter or onExit is kept
    // for the next frame. The caller must have checked that next_ is set.
    next_.reset();
    bool runningIsTransition = running_ && running_->isTransition();
    bool newIsTransition = incoming->isTransition();
    // Happens when a push and a pop fall in the same frame: the scene below is next again but
    // never left, so it gets no hooks.
    if (running_ && running_ == incoming) return;
    // Touch moves are not dispatched during a transition, so a touch in progress is ended now.
    if (newIsTransition) events_.touchCancelled();
    // Keeps the old scene alive through its hooks and the assignment to running_.
    RefPtr<Scene> outgoing = running_;
    if (!newIsTransition && outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (sendCleanupToScene_) outgoing->cleanup();
    }
    running_ = incoming;
    if (!runningIsTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop() {
    // A held frame is no frame for the audio either; a hook may let it run after all (a step).
    const bool heldBefore = overlay_.holdsNextFrame();
    if (!heldBefore) AudioEngine::shared().beginFrame();
    if (frameHook_) {
        changed_ = true;
        frameHook_();
        // A hook that ends the game (a script's quit) ends it at this boundary, not a frame later.
        if (ended_) return;
    }
    // Asked after the frame hook, so a step requested there counts at once. A held frame leaves
    // the tasks and next_ waiting.
    if (overlay_.holdFrame()) return;
    // The frame was expected to be held but runs after all, so the audio frame skipped above is
    // begun here, once.
    if (heldBefore) AudioEngine::shared().beginFrame();
    const int64_t started = GameClock::steadyMicros();
    // After the hold: a held frame is no boundary for the game's recording or playback either.
    if (gameHook_) {
        changed_ = true;
        gameHook_();
    }
    // The wait comes before the queue is taken, so what the workers hand over while finishing
    // still runs in this frame.
    if (waitForBackground_) {
        for (auto& wait : backgroundWork_) wait();
    }
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(tasksMutex_);
        // Swapped out so that the tasks run without the lock: one that calls performInMainThread
        // would otherwise block on it. What it queues runs next frame.
        tasks.swap(tasks_);
    }
    if (!tasks.empty() || next_) changed_ = true;
    for (auto& task : tasks) task();
    // After the tasks, so a scene change requested by one of them takes effect in this frame.
    if (next_) setNextScene();
    // Counted before the timers and actions run, and also while the engine is paused, which skips
    // only those two.
    ++frames_;
    actions_.setCurrentFrame(frames_);
    if (!paused_) {
        // Timers and updates mark the frame themselves (Node wraps them); a running action may
        // move, fade or animate its node.
        if (actions_.hasRunningActions()) changed_ = true;
        scheduler_.tick();
        actions_.tick();
    }
    ReleasePool::shared().drain();
    // The sample covers the game hook, the wait for workers and the tasks, but not the frame hook.
    overlay_.addLogicSample(GameClock::steadyMicros() - started);
    if (overlay_.isStatsShown()) changed_ = true; // the graph moves
}

void Director::render(Renderer& renderer) {
    const int64_t started = GameClock::steadyMicros();
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    if (running_) running_->visit(renderer, RenderState{});
    int64_t spent = GameClock::steadyMicros() - started;
    // The draw call count is read before the overlay draws, so it holds the scene's calls alone.
    // The time of overlay_.draw is left out of `spent` too.
    if (overlay_.isShown()) overlay_.draw(renderer, running_.get(), renderer.drawCallCount(), winSize_.width, winSize_.height);
    const int64_t ending = GameClock::steadyMicros();
    renderer.endFrame();
    spent += GameClock::steadyMicros() - ending;
    overlay_.setRenderTime(spent);
}

void Director::registerBackgroundWork(std::function<void()> waitUntilIdle) {
    backgroundWork_.push_back(std::move(waitUntilIdle));
}

void Director::performInMainThread(std::function<void()> task) {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Director::pause() {
    paused_ = true;
    changed_ = true;
}
void Director::resume() {
    paused_ = false;
    changed_ = true;
}

// The observer also sees events the interceptor then takes. Without an interceptor the result is
// false and dispatch goes on.
bool Director::observeAndIntercept(InputKind kind, Vec2 location, KeyCode code) {
    if (inputObserver_) inputObserver_(kind, location, code);
    return inputInterceptor_ && inputInterceptor_(kind, location, code);
}

void Director::touchBegan(Vec2 location) {
    changed_ = true;
    if (observeAndIntercept(InputKind::TouchBegan, location, KeyCode::None)) return;
    // Set only after the interceptor let the event pass, so consumed input does not change the
    // reported device.
    inputDevice_ = InputDevice::Touch;
    if (!running_ || isInTransition()) return;
    events_.touchBegan(running_.get(), location);
}

void Director::touchMoved(Vec2 location) {
    changed_ = true;
    if (observeAndIntercept(InputKind::TouchMoved, location, KeyCode::None)) return;
    if (isInTransition()) return;
    events_.touchMoved(location);
}

void Director::touchEnded(Vec2 location) {
    changed_ = true;
    if (observeAndIntercept(InputKind::TouchEnded, location, KeyCode::None)) return;
    if (isInTransition()) {
        // A touch that ends during a transition is cancelled instead, so the dispatcher does not
        // keep it open.
        events_.touchCancelled();
        return;
    }
    events_.touchEnded(location);
}

void Director::touchCancelled() {
    changed_ = true;
    if (observeAndIntercept(InputKind::TouchCancelled, Vec2{}, KeyCode::None)) return;
    events_.touchCancelled();
}

void Director::keyPressed(KeyCode code) {
    changed_ = true;
    if (overlay_.keyPressed(code)) return;
    if (observeAndIntercept(InputKind::KeyPressed, Vec2{}, code)) return;
    // Decided from the raw code, since keyMeaning below turns pad keys into the same meanings as
    // other keys.
    inputDevice_ = isPadKey(code) ? InputDevice::Pad : InputDevice::Keyboard;
    if (!running_ || isInTransition()) return;
    KeyCode meaning = keyMeaning(code);
    if (!events_.keyPressed(running_.get(), meaning) && unhandledKey_) unhandledKey_(running_.get(), meaning, true);
}

void Director::keyReleased(KeyCode code) {
    changed_ = true;
    // The press never reached the observer or the listeners, so its release must not either.
    if (DevOverlay::isOverlayKey(code)) return;
    if (observeAndIntercept(InputKind::KeyReleased, Vec2{}, code)) return;
    if (!running_ || isInTransition()) return;
    KeyCode meaning = keyMeaning(code);
    if (!events_.keyReleased(running_.get(), meaning) && unhandledKey_) unhandledKey_(running_.get(), meaning, false);
}

void Director::reset() {
    changed_ = true;
    next_.reset();
    if (running_) {
        // The local reference keeps the scene alive while running_ is already empty, so its exit
        // hooks find no running scene.
        RefPtr<Scene> old = running_;
        running_.reset();
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
    for (auto& s : stack_) {
        // The running scene is normally on the stack too, so its cleanup can be called twice and
        // must allow that.
        if (s) s->cleanup();
    }
    stack_.clear();
    ReleasePool::shared().drain();
    scheduler_.unscheduleAll();
    actions_.removeAllActions();
    events_.touchCancelled();
    events_.removeAllEventListeners();
    // Drained again for objects that clearing the timers, actions and listeners may have released
    // into the pool.
    ReleasePool::shared().drain();
    frameHook_ = nullptr;
    gameHook_ = nullptr;
    speed_ = 1;
    inputObserver_ = nullptr;
    inputInterceptor_ = nullptr;
    inputDevice_ = InputDevice::Touch;
    {
        std::lock_guard lock(tasksMutex_);
        // Tasks still queued are dropped without running. The registered background waits, the
        // unhandled key handler and the design size are kept.
        tasks_.clear();
    }
    paused_ = false;
    overlay_.reset();
    ended_ = false;
    frames_ = 0;
    actions_.setCurrentFrame(0);
}

} // namespace engine
