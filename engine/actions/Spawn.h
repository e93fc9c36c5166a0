// Runs actions at the same time; its duration is the longest of theirs.
#pragma once

#include "actions/ActionInterval.h"
#include <cstddef>
#include <vector>

namespace engine {

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

private:
    Spawn() = default;
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

} // namespace engine
