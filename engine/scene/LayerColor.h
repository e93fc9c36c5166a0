// A layer filled with one colour.
#pragma once

#include "base/Color4B.h"
#include "scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    /// A full-screen layer of `color` handed to the release pool.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    /// Initialises as a full-screen layer of `color`.
    virtual bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "LayerColor"; }

protected:
    LayerColor() = default;
};

} // namespace engine
