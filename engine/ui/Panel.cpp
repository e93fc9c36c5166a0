// Panel: background colour and picture, and clipping of its children.
#include "ui/Panel.h"
#include "base/Create.h"

#include "render/Renderer.h"

namespace engine::ui {

// Draws an optional colour fill with a picture over it, and with clipping on wraps the visit of
// the panel and its children in one pushed clip rectangle.
Panel* Panel::create() {
    return initAndAutorelease(new Panel());
}

bool Panel::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    return true;
}

bool Panel::setBackgroundImage(const std::string& name, TextureType type) {
    return background_.load(name, type);
}

void Panel::visit(Renderer& renderer, const RenderState& parent) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parent);
        return;
    }
    // The clip must be in place before the visit draws anything, so the world transform is worked
    // out here ahead of it.
    AffineTransform world = getNodeToParentTransform().concat(parent.world);
    renderer.pushClip(world.applyToRect(Rect(0, 0, getContentSize().width, getContentSize().height)));
    Widget::visit(renderer, parent);
    renderer.popClip();
}

void Panel::draw(Renderer& renderer, const RenderState& state) {
    if (state.opacity == 0) return;
    if (backgroundColor_) {
        const Color4B& c = *backgroundColor_;
        // Channels run from 0 to 255, so each product is divided by 255: 200 tinted by 128 gives
        // 100, rounded down.
        Color4B fill(uint8_t(c.r * state.color.r / 255), uint8_t(c.g * state.color.g / 255), uint8_t(c.b * state.color.b / 255),
                     uint8_t(c.a * state.opacity / 255));
        if (fill.a > 0) renderer.fillRect(getContentSize(), state.world, fill);
    }
    background_.draw(renderer, state.world, getContentSize(), Color4B(state.color, state.opacity));
}

} // namespace engine::ui
