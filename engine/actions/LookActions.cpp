// Opacity, colour, visibility, delay and call actions.
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/Place.h"
#include "actions/RemoveSelf.h"
#include "actions/Show.h"
#include "actions/TintTo.h"
#include "scene/Node.h"

#include <cmath>

namespace engine {
namespace {

// Changes how a node looks or whether it is shown, places or removes it, waits, or calls a
// function. Timed actions read the node's current value in startWithTarget and blend from it in
// update, so they must be started first; instant ones do their work in a single update. Clones are
// rebuilt from the settings alone, and a copy reads its own start value when it is started.
template <class T>
T* pooled(T* action) {
    action->autorelease();
    return action;
}

// Rounds to the nearest step instead of cutting off: 0 to 255 at 0.5 is 127.5 and becomes 128.
uint8_t lerp(uint8_t from, uint8_t to, float t) { return uint8_t(std::lround(float(from) + (float(to) - float(from)) * t)); }

} // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return pooled(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerp(from_, to_, t));
}

Action* FadeTo::clone() const { return FadeTo::create(float(duration_), to_); }

// The fade begins at the opacity the node has when started, not at 0, so a node already at 255
// shows no change.
FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->to_ = 255;
    return pooled(a);
}

Action* FadeIn::clone() const { return FadeIn::create(float(duration_)); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return pooled(a);
}

Action* FadeOut::clone() const { return FadeOut::create(float(duration_)); }

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->to_ = {red, green, blue};
    return pooled(a);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) target_->setColor({lerp(from_.r, to_.r, t), lerp(from_.g, to_.g, t), lerp(from_.b, to_.b, t)});
}

Action* TintTo::clone() const { return TintTo::create(float(duration_), to_.r, to_.g, to_.b); }

// Has no update of its own; its duration is what counts, as when a Sequence holds back the next
// part.
DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return pooled(a);
}

Action* DelayTime::clone() const { return DelayTime::create(float(duration_)); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return pooled(a);
}

CallFunc* CallFunc::create(Ref* receiver, std::function<void()> fn) {
    CallFunc* a = create(std::move(fn));
    a->receiver_ = receiver;
    // Tells a receiver that is gone from one that was never named, since receiver_ is empty in
    // both cases.
    a->hasReceiver_ = true;
    return a;
}

void CallFunc::update(float) {
    if (!fn_ || (hasReceiver_ && !receiver_)) return;
    auto fn = fn_; // the call may stop this action and release it
    fn();
}

Action* CallFunc::clone() const {
    // The weak pointer and the flag are copied separately, so a copy made after the receiver has
    // gone still skips the call.
    CallFunc* copy = CallFunc::create(fn_);
    copy->receiver_ = receiver_;
    copy->hasReceiver_ = hasReceiver_;
    return copy;
}

Show* Show::create() { return pooled(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Action* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return pooled(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Action* Hide::clone() const { return Hide::create(); }

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return pooled(a);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}
Action* Place::clone() const { return Place::create(position_); }

RemoveSelf* RemoveSelf::create() { return pooled(new RemoveSelf()); }
void RemoveSelf::update(float) {
    // Removal can stop this action while the call is still running, so nothing here touches the
    // action afterwards.
    if (target_) target_->removeFromParentAndCleanup(true);
}
Action* RemoveSelf::clone() const { return RemoveSelf::create(); }

} // namespace engine
