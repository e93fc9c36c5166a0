// The director: runs the scene stack and the fixed-step frame loop.
//
// One frame (mainLoop): background workers are waited for (when waiting is on), and the tasks
// they handed over run; a scene change asked for since
// the last frame takes effect; then, unless
// the engine is paused, the scheduler ticks and the actions advance; then the release pool
// drains. Input is dispatched between frames and reaches only the running scene; it is blocked
// while a transition runs. Drawing (render) is separate from stepping and never changes it.
// The developer overlay (DevOverlay: F3 to F6) is drawn after the scene and may hold frames.
#pragma once

#include "actions/ActionManager.h"
#include "base/RefPtr.h"
#include "base/Size.h"
#include "director/DevOverlay.h"
#include "input/EventDispatcher.h"
#include "sched/Scheduler.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Renderer;
class Scene;

class Director {
public:
    /// The process-wide director.
    static Director& instance();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }

    /// The design area: 480 × 800 points unless set otherwise before the first scene.
    Size getWinSize() const { return winSize_; }
    void setWinSize(const Size& size) { winSize_ = size; }

    // --- the scene stack ----------------------------------------------------------------------
    /// Starts with `scene` (takes effect at the next frame boundary).
    void runWithScene(Scene* scene);
    /// Replaces the running scene (cleaned up) at the next frame boundary; `scene` may be a transition.
    void replaceScene(Scene* scene);
    /// Covers the running scene with `scene`; the covered one exits but keeps its state.
    void pushScene(Scene* scene);
    /// Returns to the covered scene; the popped one is cleaned up. Popping the last scene ends.
    void popScene();
    /// Ends the game at the next frame boundary.
    void end();
    bool hasEnded() const { return ended_; }

    Scene* getRunningScene() const { return running_.get(); }
    /// The scene that will run from the next frame, or null.
    Scene* getNextScene() const { return next_.get(); }
    size_t getSceneCount() const { return stack_.size(); }
    /// The stack, bottom first (the running scene's entry last).
    std::vector<Scene*> getSceneStack() const;
    bool isInTransition() const;

    // --- the frame loop -----------------------------------------------------------------------
    /// Runs one logic frame of exactly 1/60 s. While the developer overlay pauses the logic only
    /// the frame hook runs (the frame is held: nothing else moves and the count stays).
    void mainLoop();
    /// Draws the running scene, then the developer overlay over it.
    void render(Renderer& renderer);
    /// The developer overlay (F3 to F6); reset() hides it and lets the logic run again.
    DevOverlay& getDevOverlay() { return overlay_; }
    /// Frames run so far.
    uint64_t getFrameCount() const { return frames_; }
    /// Whether anything that can change the picture happened since the last call (then cleared):
    /// a timer or update ran, an action was running, input arrived, the scene changed, a task or
    /// the frame hook ran, or markFrameChanged() was called. Conservative: a frame it calls
    /// unchanged draws exactly as the one before, so the window may skip drawing it.
    bool takeFrameChanged() {
        bool changed = changed_;
        changed_ = false;
        return changed;
    }
    /// Something outside the frame (the window, the application's life cycle) changed the picture.
    void markFrameChanged() { changed_ = true; }

    /// Stops every timer and action (drawing and input go on).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- input (design points) ----------------------------------------------------------------
    void touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();
    /// Keys: listeners receive keyMeaning(code) (pad B as Back, the d-pad as the arrows). F3 to F6
    /// go to the developer overlay alone (not to the input observer either).
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);
    /// The device of the last touch or key press (touch until a key is pressed).
    InputDevice getInputDevice() const { return inputDevice_; }

    /// Called with a key (its meaning) that no listener stopped: widget focus navigation
    /// (ui::FocusNavigator) takes it. Empty removes it; reset() keeps it.
    using UnhandledKeyHandler = std::function<void(Scene* running, KeyCode meaning, bool pressed)>;
    void setUnhandledKeyHandler(UnhandledKeyHandler handler) { unhandledKey_ = std::move(handler); }

    /// Which input entry point was called (recording of sessions).
    enum class InputKind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    using InputObserver = std::function<void(InputKind kind, Vec2 location, KeyCode code)>;
    /// Called first at every input entry point, before the event is dispatched (or blocked by a
    /// transition); `location` is zero for keys and cancels, `code` None for touches. Empty
    /// removes it; reset() removes it too.
    void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }
    /// The game's own hold on input (recording a battle, playing one back): called at every input
    /// entry point right after the observer; returning true consumes the event (it is not
    /// dispatched). Empty removes it; reset() removes it too.
    using InputInterceptor = std::function<bool(InputKind kind, Vec2 location, KeyCode code)>;
    void setInputInterceptor(InputInterceptor interceptor) { inputInterceptor_ = std::move(interceptor); }
    const InputObserver& inputObserver() const { return inputObserver_; }

    /// Queues `task` to run on the main thread at the start of the next frame; callable from any
    /// thread (the armature loader hands its completions back this way).
    void performInMainThread(std::function<void()> task);

    /// Registers a way to wait until a background worker (the armature loader) is idle. While
    /// waiting is on (the default, and always headless), every frame first waits for all of them,
    /// so work handed to another thread completes on a fixed frame and runs replay the same.
    void registerBackgroundWork(std::function<void()> waitUntilIdle);
    /// Off for the window: a slow load then never stalls a frame.
    void setWaitForBackgroundWork(bool wait) { waitForBackground_ = wait; }
    bool isWaitingForBackgroundWork() const { return waitForBackground_; }

    /// Called at the start of every frame, before anything else (the automation interface). When
    /// the hook ends the director, the rest of that frame does not run.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    /// Called at the start of every frame right after the frame hook: the game's own work at each
    /// frame boundary (recording a battle, playing one back). reset() removes it.
    void setGameHook(std::function<void()> hook) { gameHook_ = std::move(hook); }

    /// Logic frames the run loop steps per shown frame (1 normal; 2 and 4 for fast playback).
    void setSpeed(int framesPerStep) { speed_ = framesPerStep < 1 ? 1 : framesPerStep; }
    int getSpeed() const { return speed_; }
    /// The hook set (so another can be chained after it).
    const std::function<void()>& frameHook() const { return frameHook_; }

    /// Ends every scene and clears every schedule, action, listener and pooled object; the frame
    /// count restarts at 0. Tests call it between cases.
    void reset();

private:
    /// Shows an input event to the observer, then to the interceptor: true when it takes it.
    bool observeAndIntercept(InputKind kind, Vec2 location, KeyCode code);
    Director() = default;
    ~Director();
    void setNextScene();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    Size winSize_{480, 800};

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool sendCleanupToScene_ = false;
    bool ended_ = false;
    bool paused_ = false;
    uint64_t frames_ = 0;
    bool changed_ = true;
    std::function<void()> frameHook_;
    std::function<void()> gameHook_;
    int speed_ = 1;
    InputObserver inputObserver_;
    InputInterceptor inputInterceptor_;
    UnhandledKeyHandler unhandledKey_;
    InputDevice inputDevice_ = InputDevice::Touch;
    std::vector<std::function<void()>> backgroundWork_;
    bool waitForBackground_ = true;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    DevOverlay overlay_;
};

} // namespace engine
