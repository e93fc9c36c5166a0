// Runs an interval action over and over until stopped; each loop lasts exactly its duration.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void stop() override;
    Action* clone() const override;

private:
    RepeatForever() = default;
    ActionInterval* inner_ = nullptr;
};

} // namespace engine
