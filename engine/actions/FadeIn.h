// Fades a node in to full opacity.
#pragma once

#include "actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override;

private:
    FadeIn() = default;
};

} // namespace engine
