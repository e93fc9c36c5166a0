// A rectangular container widget: an optional background colour and picture, optional clipping
// of its children. A touch-enabled panel claims touches on its whole area (modal overlays).
#pragma once

#include "base/Color4B.h"
#include "ui/Widget.h"
#include "ui/WidgetPicture.h"

#include <optional>

namespace engine::ui {

class Panel : public Widget {
public:
    /// An empty panel (anchor bottom-left, size zero) handed to the release pool.
    static Panel* create();
    bool init() override;

    /// Fills the panel with `color` (its alpha times the panel's opacity) below its picture.
    void setBackgroundColor(const Color4B& color) { backgroundColor_ = color; }
    void removeBackgroundColor() { backgroundColor_.reset(); }
    const std::optional<Color4B>& getBackgroundColor() const { return backgroundColor_; }
    /// Shows `name` stretched over the panel; "" removes it. False when the picture is missing.
    bool setBackgroundImage(const std::string& name, TextureType type = TextureType::File);
    const WidgetPicture& getBackgroundImage() const { return background_; }

    /// Children draw (and take touches) only inside the panel's rectangle.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const override { return clipping_; }

    void visit(Renderer& renderer, const RenderState& parent) override;
    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "Panel"; }

protected:
    Panel() = default;

private:
    std::optional<Color4B> backgroundColor_;
    WidgetPicture background_;
    bool clipping_ = false;
};

/// The container that holds a layout's widgets goes by either name.
using Layout = Panel;

} // namespace engine::ui
