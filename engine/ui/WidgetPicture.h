// One picture of a widget (a button state, an image, a bar, a panel background): the name it was
// asked for, where it comes from, and the frame it resolved to (none when it is missing).
#pragma once

#include "base/AffineTransform.h"
#include "base/Color4B.h"
#include "base/RefPtr.h"
#include "cache/SpriteFrame.h"
#include "ui/TextureType.h"

#include <string>

namespace engine {
class Renderer;
}

namespace engine::ui {

class WidgetPicture {
public:
    /// Resolves `name` from `type`; an empty name clears the picture. False when the picture is
    /// missing (the caches report it once); the name is kept either way.
    bool load(const std::string& name, TextureType type);
    void clear();

    bool isLoaded() const { return frame_ != nullptr; }
    const std::string& getName() const { return name_; }
    TextureType getType() const { return type_; }
    SpriteFrame* getFrame() const { return frame_.get(); }
    /// Size in points of the resolved picture, zero when missing.
    Size getSize() const;

    /// Draws the whole picture stretched to `size` points through `world`; nothing when missing.
    void draw(Renderer& renderer, const AffineTransform& world, const Size& size, Color4B tint) const;
    /// Draws the horizontal slice [from, to] (fractions 0..1 of the width) of the picture, placed
    /// where that slice falls in a `size` quad.
    void drawSlice(Renderer& renderer, const AffineTransform& world, const Size& size, Color4B tint, float from, float to) const;

private:
    std::string name_;
    TextureType type_ = TextureType::File;
    RefPtr<SpriteFrame> frame_;
};

} // namespace engine::ui
