// Calls a function once.
//
// An action dies with the node it runs on, so a call may always reach that node. Anything else
// the call reaches can go first (another actor, an overlay): name it as the receiver, and the call
// is skipped once the receiver is gone instead of reaching freed memory.
#pragma once

#include "actions/ActionInterval.h"
#include "base/WeakPtr.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    /// Calls `fn`, which reaches only the node the action runs on (or WeakPtrs).
    static CallFunc* create(std::function<void()> fn);
    /// Calls `fn` if `receiver` is still alive then; does nothing once it is gone.
    static CallFunc* create(Ref* receiver, std::function<void()> fn);
    /// Calls (receiver->*fn)() if `receiver` is still alive then.
    template <class T> static CallFunc* create(T* receiver, void (T::*fn)()) {
        return create(static_cast<Ref*>(receiver), [receiver, fn] { (receiver->*fn)(); });
    }
    void update(float t) override;
    Action* clone() const override;

private:
    CallFunc() = default;
    std::function<void()> fn_;
    WeakPtr<Ref> receiver_;
    bool hasReceiver_ = false;
};

} // namespace engine
