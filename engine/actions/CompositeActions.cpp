// Sequence, Spawn, Repeat, RepeatForever and the easing wrapper.
//
// Composites drive their parts by time, not by counting steps, so parts neither lose nor gain
// frames: a sequence of a and b ends exactly when a's and b's durations add up to, and an
// instant part runs in the frame in which the time before it has run out.
#include "actions/EaseBackInOut.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"

#include "base/FrameClock.h"

#include <algorithm>

namespace engine {
namespace {

// Runs actions one after another, side by side, repeatedly or along an easing curve by driving the
// parts a composite holds. Sequence, Spawn and Repeat turn their own t into seconds and those into
// a part's progress, while RepeatForever passes on dt and EaseBackInOut a reshaped t. Parts are
// retained in create and released in the destructor. A part is started before it is updated, and
// because its update may stop the whole composite, target_ is tested again before the composite
// goes on.
template <class T>
T* pooled(T* action) {
    action->autorelease();
    return action;
}

} // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        // Kept parallel to actions_, with nulls left out of both: durations 1, 0 and 2 give starts
        // 0, 1 and 1 and a total of 3.
        s->starts_.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(total);
    return pooled(s);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// One call may finish several parts. With durations 1, 0 and 2 and now at 1.5, the first gets its
// final update, the instant one is started, run and stopped, and the third starts at (1.5 - 1) / 2
// = 0.25. Since a part starts only when its turn comes, a MoveTo after a MoveBy measures from
// where that one ended.
void Sequence::update(float t) {
    double now = double(t) * duration_;
    if (t >= 1) now = duration_;
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* a = actions_[current_];
        double start = starts_[current_], length = a->getDuration();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (FrameClock::reached(now, start + length)) {
            a->update(1);
            if (!target_) return; // the part stopped us (e.g. removed our node)
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->update(float((now - start) / length));
        break;
    }
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped as they ended, later ones
    // have not started. If that part's own update leads here, it is stopped here, so update
    // returns without stopping it again.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

Action* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return Sequence::create(copies);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->finished_.assign(s->actions_.size(), false);
    s->initWithDuration(longest);
    return pooled(s);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // Parts start together before any is updated, so a MoveTo reads the position the node had
    // before a Place beside it acts.
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    double now = t >= 1 ? duration_ : double(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        double length = actions_[i]->getDuration();
        // With lengths 1 and 3 and now at 1.5, the first part gets a final 1 and is stopped, then
        // skipped from there on; the second gets 0.5.
        bool done = FrameClock::reached(now, length);
        actions_[i]->update(done ? 1.0f : float(now / length));
        if (done && target_) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        // Marked so that a second stop leaves the parts alone.
        finished_[i] = true;
    }
    ActionInterval::stop();
}

Action* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return Spawn::create(copies);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    r->inner_ = action;
    action->retain();
    r->times_ = times;
    r->initWithDuration(action->getDuration() * times);
    return pooled(r);
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    double length = inner_->getDuration();
    double now = t >= 1 ? duration_ : double(t) * duration_;
    while (done_ < times_ && target_) {
        // With a 2 second action and now at 4.5, two runs are completed and the third gets (4.5 -
        // 4) / 2 = 0.25. A zero length bypasses this branch, so the remaining runs happen within
        // one update.
        if (length > 0 && !FrameClock::reached(now, (done_ + 1) * length)) {
            inner_->update(float((now - done_ * length) / length));
            return;
        }
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        if (++done_ < times_) inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    // When done_ equals times_, the last run was already stopped or, with times_ 0, none was
    // started.
    if (done_ < times_) inner_->stop();
    done_ = times_;
    ActionInterval::stop();
}

Action* Repeat::clone() const { return Repeat::create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    r->inner_ = action;
    action->retain();
    return pooled(r);
}

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// When a loop ends, the next starts in the same frame with the time left over, so loops keep
// their exact period.
void RepeatForever::step(double dt) {
    inner_->step(dt);
    if (!target_) return;
    if (inner_->isDone() && inner_->getDuration() > 0) {
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A 1 second loop at 1.02 elapsed carries 0.02 into the next run; max keeps a negative
        // remainder from being stepped.
        inner_->step(std::max(0.0, over));
    } else if (inner_->isDone()) {
        inner_->stop();
        inner_->startWithTarget(target_);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

Action* RepeatForever::clone() const { return RepeatForever::create(static_cast<ActionInterval*>(inner_->clone())); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    auto* e = new EaseBackInOut();
    e->inner_ = action;
    action->retain();
    e->initWithDuration(action->getDuration());
    return pooled(e);
}

EaseBackInOut::~EaseBackInOut() { inner_->release(); }

void EaseBackInOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Leaves the 0 to 1 range on purpose: 0.25 gives about -0.1, 0.5 gives 0.5 and 0.75 about 1.1. The
// wrapped action must therefore accept progress below 0 and above 1.
float EaseBackInOut::ease(float t) {
    constexpr float overshoot = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t -= 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}

void EaseBackInOut::update(float t) { inner_->update(t >= 1 ? 1.0f : ease(t)); }

void EaseBackInOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}

Action* EaseBackInOut::clone() const { return EaseBackInOut::create(static_cast<ActionInterval*>(inner_->clone())); }

} // namespace engine
