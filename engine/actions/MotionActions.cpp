// Position, scale and rotation actions.
//
// Moves, jumps and curves stack: each step applies only the change since the previous step, so
// a node moved by its own update (or by a second action) at the same time keeps that motion.
#include "actions/BezierBy.h"
#include "actions/JumpTo.h"
#include "actions/MoveTo.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleBy.h"
#include "scene/Node.h"

#include <cmath>

namespace engine {
namespace {

// Moves, hops, curves, scales and turns a node by computing its state from the progress t. Each
// startWithTarget records where the node stands, and update works out the total change since then,
// not an increment per frame. The position actions send that total through placeStacked, which
// shifts their start by whatever else moved the node. Scale and rotation write start plus change
// directly, so they overwrite changes made by others in the meantime.
template <class T>
T* pooled(T* action) {
    action->autorelease();
    return action;
}

// Moves the node to `offset` from its stacked start and remembers where it was put. Everything
// is read before anything is written, so the compiler need not reload across the stores.
inline void placeStacked(Node* target, Vec2& start, Vec2& previous, Vec2 offset) {
    const Vec2 current = target->getPosition();
    // Whatever moved the node since the last step is added to the start. With start 0, previous 10
    // and current 13, the start becomes 3, and an offset of 20 puts the node at 23.
    const Vec2 stacked = start + (current - previous);
    const Vec2 next = stacked + offset;
    start = stacked;
    previous = next;
    target->setPosition(next);
}

} // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return pooled(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both must begin at the node's position; otherwise the first placeStacked would take the
    // difference for outside motion.
    start_ = previous_ = target->getPosition();
}

void MoveBy::step(double dt) {
    update(advance(dt));
}

void MoveBy::update(float t) {
    if (target_) placeStacked(target_, start_, previous_, delta_ * t);
}

Action* MoveBy::clone() const { return MoveBy::create(float(duration_), delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    return pooled(a);
}

// The offset can only be known now: from x 30 to an end of 100 it is 70. Motion added by others
// during the run still stacks, so the node then ends that much away from end_. clone passes on
// end_ because delta_ belongs to one start position.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

Action* MoveTo::clone() const { return MoveTo::create(float(duration_), end_); }

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // At least one hop, so a count of zero or less still gives an arc.
    a->jumps_ = jumps < 1 ? 1 : jumps;
    return pooled(a);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Progress within the current hop. With 2 jumps, t 0.25 gives 0.5, the top of the first hop.
    float frac = std::fmod(t * float(jumps_), 1.0f);
    // Puts the node on the ground at the end, and keeps it on the straight line if an easing
    // passes t above 1.
    if (t >= 1) frac = 0;
    // The product frac * (1 - frac) peaks at 0.25, so the factor 4 makes the top equal height_.
    // The vertical part of the offset is added on top.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    placeStacked(target_, start_, previous_, {delta_.x * t, y});
}

Action* JumpBy::clone() const { return JumpBy::create(float(duration_), delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = jumps < 1 ? 1 : jumps;
    return pooled(a);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

Action* JumpTo::clone() const { return JumpTo::create(float(duration_), end_, height_, jumps_); }

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->initWithDuration(duration);
    a->config_ = config;
    return pooled(a);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// Cubic Bernstein form, with a as 0 because the curve is relative to its start. For x values 0,
// 100 and 100 at t 0.5, the result is 0.375 * 100 + 0.125 * 100 = 50.
Vec2 BezierBy::offsetAt(const BezierConfig& config, float t) {
    auto bezier = [t](float a, float b, float c, float d) {
        float u = 1 - t;
        return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
    };
    return {bezier(0, config.controlPoint1.x, config.controlPoint2.x, config.endPosition.x),
            bezier(0, config.controlPoint1.y, config.controlPoint2.y, config.endPosition.y)};
}

void BezierBy::update(float t) {
    if (!target_) return;
    placeStacked(target_, start_, previous_, offsetAt(config_, t));
}

Action* BezierBy::clone() const { return BezierBy::create(float(duration_), config_); }

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return pooled(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // endX_ and endY_ are factors when relative_ is set and target scales otherwise. From scale 2,
    // a value of 1.5 gives a delta of 1 and ends at 3 when relative, or a delta of -0.5 and ends
    // at 1.5 when not.
    if (relative_) {
        deltaX_ = startX_ * endX_ - startX_;
        deltaY_ = startY_ * endY_ - startY_;
    } else {
        deltaX_ = endX_ - startX_;
        deltaY_ = endY_ - startY_;
    }
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

Action* ScaleTo::clone() const { return ScaleTo::create(float(duration_), endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    a->relative_ = true;
    return pooled(a);
}

// The factors are kept in end*_ and turned into deltas from the start scale when started.
Action* ScaleBy::clone() const { return ScaleBy::create(float(duration_), endX_, endY_); }

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->end_ = degrees;
    return pooled(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped first, so a node at 710 counts as 350. Going to 10 then gives a
    // delta of -340, corrected to 20, and the rotation runs from 350 to 370. A difference of
    // exactly 180 keeps its sign.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

Action* RotateTo::clone() const { return RotateTo::create(float(duration_), end_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return pooled(a);
}

// Unlike RotateTo, the start keeps its whole turns and the delta is used as given, so 720 degrees
// makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

Action* RotateBy::clone() const { return RotateBy::create(float(duration_), delta_); }

} // namespace engine
