// Runs actions one after the other; its duration is the sum of theirs.
#pragma once

#include "actions/ActionInterval.h"
#include <cstddef>
#include <vector>

namespace engine {

class Sequence : public ActionInterval {
public:
    /// The actions in order (retained); null entries are skipped. Handed to the release pool.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

private:
    Sequence() = default;
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
