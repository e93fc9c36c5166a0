// Plays an armature's movements: poses its bones frame by frame and reports movement and frame
// events.
//
// Clock (speed scale 1): movements are authored in frames of 1/60 s and advance one authored frame
// per armature update, i.e. per engine frame while the armature runs. play() in engine frame f
// shows authored frame 0 at once and frame k in frame f + k (the armature's own update of frame f,
// if it comes later in that frame, does not advance it). A movement of N frames played once shows
// frame N and reports Complete in frame f + N, then stays on frame N; looped, it reports
// LoopComplete in frames f + N, f + 2N, ... and shows frame 0 of the next pass in those frames.
// Start is reported inside play(), before the events of frame 0. Events authored on frame k are
// reported in the frame that reaches frame k, once per pass, in authoring order, with the authored
// frame and the frame reached (they differ when the speed scale skips frames).
//
// Callbacks may play another movement, stop, remove the armature from its parent or drop its last
// reference: the armature stays alive until the step ends and an interrupted step goes no further.
#pragma once

#include "armature/AnimationData.h"
#include "armature/MovementEventType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Armature;
class Bone;

class ArmatureAnimation {
public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
    using FrameEventCallback =
        std::function<void(Bone*, const std::string& eventName, int originFrameIndex, int currentFrameIndex)>;

    /// The player of `armature` (not retained: the armature owns it) over `data` (kept alive by the
    /// armature). Bones start in their rest pose, nothing playing.
    ArmatureAnimation(Armature* armature, const AnimationData& data);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    /// Starts movement `movementName` from frame 0. `durationTo`: frames to ease from the current
    /// pose (-1: the movement's "blend"). `loop`: -1 as authored, 0 once, 1 (or more) looping. An
    /// unknown name is reported once per armature and movement and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    /// The same for the movement at `index` in file order.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    /// Stops advancing and keeps the current pose; a later play() starts again.
    void stop();
    /// Holds the movement where it is; resume() goes on from there.
    void pause();
    void resume();

    /// True while a movement advances (not paused, stopped or complete).
    bool isPlaying() const { return movement_ && playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    /// True once a movement played once has reached its last frame.
    bool isComplete() const { return complete_; }
    /// The name of the movement last started, or "" before any.
    const std::string& getCurrentMovementID() const;
    /// Index of the movement last started, or -1.
    int getCurrentMovementIndex() const { return movementIndex_; }
    /// The authored frame shown now.
    int getCurrentFrameIndex() const { return frameIndex_; }
    int getMovementCount() const { return data_->getMovementCount(); }
    const AnimationData& getAnimationData() const { return *data_; }

    /// Authored frames advanced per update: 1 is the authored speed; clamped to 0 .. 64.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speed_; }

    /// Called with Start, Complete and LoopComplete; an empty function removes the handler.
    void setMovementEventCallFunc(MovementEventCallback callback);
    /// Called for each frame event reached; an empty function removes the handler.
    void setFrameEventCallFunc(FrameEventCallback callback);

    /// One step of the clock; Armature::update calls it once per frame.
    void update();

private:
    void start(int index, int durationTo, int loop);
    void pose(float time, bool all);
    bool fireFrameEvents(int upToFrame, uint32_t generation);
    bool fireMovementEvent(MovementEventType type, uint32_t generation);

    Armature* armature_;
    const AnimationData* data_;
    const MovementData* movement_ = nullptr;
    int movementIndex_ = -1;
    float time_ = 0;    // authored frames into the current pass
    float elapsed_ = 0; // authored frames since play(), for blending
    int frameIndex_ = 0;
    int blend_ = 0;
    size_t eventCursor_ = 0; // events of this pass before it have been sent
    float speed_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    uint64_t startedInFrame_ = 0;
    uint32_t generation_ = 0; // changes whenever play() or stop() interrupts what runs
    // Held by shared pointer so a handler that replaces itself is not destroyed while it runs.
    std::shared_ptr<const MovementEventCallback> movementCallback_;
    std::shared_ptr<const FrameEventCallback> frameCallback_;
};

} // namespace engine
