// A full-screen container node whose origin is the screen's bottom-left corner.
#pragma once

#include "scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    /// A new layer handed to the release pool.
    static Layer* create();
    bool init() override;
    const char* className() const override { return "Layer"; }

protected:
    Layer() = default;
};

} // namespace engine
