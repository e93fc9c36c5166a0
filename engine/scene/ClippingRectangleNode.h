// Draws its children only inside a rectangle of its own space (a stencil rectangle).
#pragma once

#include "scene/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    /// Clips children to `region` (in this node's space); handed to the release pool.
    static ClippingRectangleNode* create(const Rect& region);
    void setClippingRegion(const Rect& region) { region_ = region; }
    const Rect& getClippingRegion() const { return region_; }
    void setClippingEnabled(bool on) { enabled_ = on; }
    void visit(Renderer& renderer, const RenderState& parent) override;
    const char* className() const override { return "ClippingRectangleNode"; }

private:
    ClippingRectangleNode() = default;
    Rect region_;
    bool enabled_ = true;
};

} // namespace engine
