// Frame animations and progress actions.
#include "actions/Animate.h"
#include "actions/ProgressFromTo.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->animation_ = animation;
    animation->retain();
    // The duration spans all loops, so update() gets one t from 0 to 1 for the whole run and
    // divides it into passes itself.
    a->initWithDuration(double(animation->getDuration()) * animation->getLoops());
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (original_) original_->release();
    animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // An action that is started again lets go of the frame kept from the previous run before it
    // keeps the new one.
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && sprite->getSpriteFrame()) {
        original_ = sprite->getSpriteFrame();
        original_->retain();
    }
    // No frame has index -1, so the first update() of a run sets its frame.
    shownIndex_ = -1;
}

// Frame k of a loop shows from k·delay to (k+1)·delay; the last frame stays at the end.
void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    size_t count = animation_->getFrames().size();
    if (!sprite || count == 0) return;
    unsigned loops = std::max(1u, animation_->getLoops());
    // Position in frames over all loops; the small bias absorbs float error at frame boundaries.
    double position = double(t) * loops * double(count) + 1e-4;
    // With 4 frames and 2 loops, t = 0.625 gives position 5.0001, floor 5, and 5 mod 4 shows frame
    // 1. At t = 1 the remainder would be 0 and bring back the first frame, hence the separate
    // case.
    int index = t >= 1 ? int(count) - 1 : int(std::fmod(std::floor(position), double(count)));
    if (index != shownIndex_) {
        sprite->setSpriteFrame(animation_->getFrames()[size_t(index)]);
        shownIndex_ = index;
    }
}

void Animate::stop() {
    // Runs before the base class stop() because it still needs target_.
    if (animation_->getRestoreOriginalFrame() && original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_);
    }
    ActionInterval::stop();
}

Action* Animate::clone() const { return Animate::create(animation_); }

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percent;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // ProgressFromTo::create sets the flag, so its own start value is kept; otherwise the run
    // starts from what the timer shows now.
    if (!fromGiven_) {
        auto* timer = dynamic_cast<ProgressTimer*>(target);
        from_ = timer ? timer->getPercentage() : 0;
    }
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

// The start value is not passed on: the clone reads it from its own target when it starts.
Action* ProgressTo::clone() const { return ProgressTo::create(float(duration_), to_); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    a->fromGiven_ = true;
    a->autorelease();
    return a;
}

Action* ProgressFromTo::clone() const { return ProgressFromTo::create(float(duration_), from_, to_); }

} // namespace engine
