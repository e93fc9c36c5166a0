// Fades a node out to zero opacity.
#pragma once

#include "actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;

private:
    FadeOut() = default;
};

} // namespace engine
