// Multiplies a node's scale over a duration.
#pragma once

#include "actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    Action* clone() const override;

private:
    ScaleBy() = default;
};

} // namespace engine
