// Hides a node at once.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Action* clone() const override;

private:
    Hide() = default;
};

} // namespace engine
