// Movement playback: the frame clock, key interpolation and event dispatch.
#include "armature/ArmatureAnimation.h"

#include "armature/Armature.h"
#include "base/Log.h"
#include "director/Director.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {
namespace {

// Absorbs float drift of fractional speed scales, so three steps of 1/3 reach frame 1.
constexpr float kFrameEpsilon = 1e-4f;
// Bounds how many authored frames one update can cross, and so how many passes of a short loop it
// can finish.
constexpr float kMaxSpeedScale = 64;

// Unknown movements are reported once per armature and name (main thread only).
void reportUnknown(const std::string& armature, const std::string& what) {
    static std::set<std::string> reported;
    if (reported.insert(armature + "\n" + what).second) {
        logError("armature \"" + armature + "\": no " + what + "; nothing is played");
    }
}

Bone::Pose poseOf(const FrameData& key) {
    Bone::Pose p;
    p.offset = key.offset;
    p.scale = key.scale;
    p.rotation = key.rotation;
    p.opacity = key.opacity;
    p.red = key.tint.r;
    p.green = key.tint.g;
    p.blue = key.tint.b;
    return p;
}

float mix(float a, float b, float u) {
    return a + (b - a) * u;
}
Vec2 mix(Vec2 a, Vec2 b, float u) {
    return {mix(a.x, b.x, u), mix(a.y, b.y, u)};
}

Bone::Pose mix(const Bone::Pose& a, const Bone::Pose& b, float u) {
    Bone::Pose p;
    p.offset = mix(a.offset, b.offset, u);
    p.scale = mix(a.scale, b.scale, u);
    // Angles mix as plain numbers: half way from 350 to 10 is 180, so a turn follows the values
    // and not the shorter way round.
    p.rotation = mix(a.rotation, b.rotation, u);
    p.opacity = mix(a.opacity, b.opacity, u);
    p.red = mix(a.red, b.red, u);
    p.green = mix(a.green, b.green, u);
    p.blue = mix(a.blue, b.blue, u);
    return p;
}

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature, const AnimationData& data) : armature_(armature), data_(&data) {}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // Static, so the returned reference stays valid when no movement was ever started.
    static const std::string none;
    return movement_ ? movement_->name : none;
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    int index = data_->getMovementIndex(movementName);
    if (index < 0) {
        reportUnknown(armature_->getArmatureName(), "movement \"" + movementName + "\"");
        return;
    }
    start(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (index < 0 || index >= data_->getMovementCount()) {
        reportUnknown(armature_->getArmatureName(), "movement of index " + std::to_string(index) + " (it has " +
                                                        std::to_string(data_->getMovementCount()) + ")");
        return;
    }
    start(index, durationTo, loop);
}

void ArmatureAnimation::start(int index, int durationTo, int loop) {
    // play() can be called from outside Armature::update, so this step holds its own reference
    // while the callbacks run.
    RefPtr<Armature> keep(armature_);
    // A play() or stop() inside a callback changes generation_ again; comparing it with this copy
    // tells the outer step to end.
    const uint32_t generation = ++generation_;
    const MovementData& movement = data_->movements[static_cast<size_t>(index)];
    movement_ = &movement;
    movementIndex_ = index;
    loop_ = loop < 0 ? movement.loop : loop > 0;
    blend_ = durationTo < 0 ? movement.blend : durationTo;
    time_ = 0;
    elapsed_ = 0;
    frameIndex_ = 0;
    eventCursor_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    startedInFrame_ = Director::instance().getFrameCount();
    for (Bone& bone : armature_->bones_) {
        bone.keyCursor_ = 0;
        // Easing starts from the pose on screen, even if an earlier blend was only half done.
        bone.from_ = bone.pose_;
    }
    // With a blend the weight is 0 here, so bones keep their old offsets, scales and colours,
    // while picture and visibility switch at once. Passing true also reaches bones that have no
    // keys in this movement.
    pose(0, true);
    if (!fireMovementEvent(MovementEventType::Start, generation)) return;
    fireFrameEvents(0, generation);
}

void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
    // Makes a step that is inside a callback end there. movement_ stays set, so the last movement
    // can still be asked for.
    ++generation_;
}

void ArmatureAnimation::pause() {
    if (movement_ && playing_) paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Clamping would let NaN through, and it would then spoil time_; 0 makes update() return early
    // instead.
    speed_ = std::isnan(scale) ? 0 : std::clamp(scale, 0.0f, kMaxSpeedScale);
}

void ArmatureAnimation::setMovementEventCallFunc(MovementEventCallback callback) {
    movementCallback_ = callback ? std::make_shared<const MovementEventCallback>(std::move(callback)) : nullptr;
}

void ArmatureAnimation::setFrameEventCallFunc(FrameEventCallback callback) {
    frameCallback_ = callback ? std::make_shared<const FrameEventCallback>(std::move(callback)) : nullptr;
}

void ArmatureAnimation::update() {
    if (!isPlaying() || speed_ <= 0) return;
    // Started during this frame: frame 0 is what this frame shows.
    if (Director::instance().getFrameCount() == startedInFrame_) return;
    const uint32_t generation = generation_;
    const MovementData& movement = *movement_;
    const float frames = static_cast<float>(movement.frames);
    // Read before elapsed_ advances, so the update that completes the blend still poses bones
    // without keys. With a blend of 5 at speed 1, the step from 4 to 5 has full weight, and
    // without this those bones would stay at 4/5.
    bool wasBlending = blend_ > 0 && elapsed_ < static_cast<float>(blend_);
    elapsed_ += speed_;
    time_ += speed_;

    if (!loop_) {
        if (time_ + kFrameEpsilon >= frames) {
            // A step may overshoot: at speed 4 a movement of 10 frames goes from 8 to 12 and is
            // set back to 10.
            time_ = frames;
            frameIndex_ = movement.frames;
            pose(time_, wasBlending);
            if (!fireFrameEvents(movement.frames, generation)) return;
            // Set after the last frame events but before Complete is sent, so a play() made in
            // that callback is not undone by these flags.
            playing_ = false;
            complete_ = true;
            fireMovementEvent(MovementEventType::Complete, generation);
            return;
        }
        frameIndex_ = static_cast<int>(time_ + kFrameEpsilon);
        pose(time_, wasBlending);
        fireFrameEvents(frameIndex_, generation);
        return;
    }

    int wraps = 0;
    while (time_ + kFrameEpsilon >= frames) {
        // With 10 frames, time 9 and speed 12, 21 becomes 11 and then 1, which is two wraps. The
        // epsilon can end a pass slightly early, and max() keeps that remainder from going below
        // 0.
        time_ = std::max(0.0f, time_ - frames);
        ++wraps;
    }
    frameIndex_ = static_cast<int>(time_ + kFrameEpsilon);
    pose(time_, wasBlending);
    // Bones and frameIndex_ already show the new pass when these callbacks run. In the case above,
    // an event on frame 10 is reported with current frame 1. Each finished pass sends its
    // remaining events, then LoopComplete, before the next begins.
    for (int i = 0; i < wraps; ++i) {
        if (!fireFrameEvents(movement.frames, generation)) return; // the rest of the pass that ended
        eventCursor_ = 0;
        if (!fireMovementEvent(MovementEventType::LoopComplete, generation)) return;
    }
    fireFrameEvents(frameIndex_, generation);
}

// Poses every keyed bone at `time` (authored frames into the pass); bones without keys in this
// movement hold their rest pose and are only touched when `all` (at the start and while blending).
void ArmatureAnimation::pose(float time, bool all) {
    const MovementData& movement = *movement_;
    // Uses elapsed_, not time_, so a blend longer than one pass goes on across the wrap. A blend
    // of 4 gives weight 0.25 after one frame.
    const float weight = blend_ > 0 ? std::min(1.0f, elapsed_ / static_cast<float>(blend_)) : 1.0f;
    std::vector<Bone>& bones = armature_->bones_;
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        const std::vector<FrameData>& keys = movement.boneKeys[i];
        if (keys.empty() && !all && weight >= 1) continue;
        Bone::Pose target;
        int picture = 0;
        bool visible = true;
        if (!keys.empty()) {
            size_t c = bone.keyCursor_;
            // The search resumes at the last key used and goes back to the first only when time
            // has moved behind it, as after a wrap. It ends on the last key at or before time:
            // keys at 0, 5 and 10 with time 7 give the one at 5.
            if (c >= keys.size() || static_cast<float>(keys[c].frame) > time) c = 0;
            while (c + 1 < keys.size() && static_cast<float>(keys[c + 1].frame) <= time) ++c;
            bone.keyCursor_ = c;
            const FrameData& key = keys[c];
            picture = key.picture;
            visible = key.visible;
            target = poseOf(key);
            // Before the first key, that key is simply held, because u would be negative. Between
            // keys at 5 and 10, time 7 gives u = 0.4. Picture and visibility are never mixed; they
            // come from the earlier key.
            if (key.tween && c + 1 < keys.size() && time > static_cast<float>(key.frame)) {
                const FrameData& next = keys[c + 1];
                float u = (time - static_cast<float>(key.frame)) / static_cast<float>(next.frame - key.frame);
                target = mix(target, poseOf(next), u);
            }
        }
        if (weight < 1) target = mix(bone.from_, target, weight);
        bone.apply(target, picture, visible);
    }
}

bool ArmatureAnimation::fireFrameEvents(int upToFrame, uint32_t generation) {
    const std::vector<FrameEventData>& events = movement_->events;
    // Stops at the first event beyond upToFrame, so the list must be in frame order.
    while (eventCursor_ < events.size() && events[eventCursor_].frame <= upToFrame) {
        // The cursor moves on before the callback: a play() in there resets it for the new
        // movement, and a later increment would skip an event of that one.
        const FrameEventData& event = events[eventCursor_++];
        if (auto callback = frameCallback_) {
            (*callback)(&armature_->bones_[static_cast<size_t>(event.bone)], event.name, event.frame, frameIndex_);
            if (generation_ != generation) return false;
        }
    }
    return true;
}

bool ArmatureAnimation::fireMovementEvent(MovementEventType type, uint32_t generation) {
    if (auto callback = movementCallback_) {
        (*callback)(armature_, type, movement_->name);
        // False means the callback started or stopped a movement, and the caller must return
        // without touching the playback state.
        return generation_ == generation;
    }
    return true;
}

} // namespace engine
