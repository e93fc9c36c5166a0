// Eases an action so that it overshoots a little backwards at both ends.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class EaseBackInOut : public ActionInterval {
public:
    static EaseBackInOut* create(ActionInterval* action);
    ~EaseBackInOut() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
    /// The easing curve itself.
    static float ease(float t);

private:
    EaseBackInOut() = default;
    ActionInterval* inner_ = nullptr;
};

} // namespace engine
