// WidgetPicture: resolving a picture name to a frame, and drawing all or a slice of it.
#include "ui/WidgetPicture.h"

#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "render/Renderer.h"

#include <algorithm>

namespace engine::ui {

// The old frame is dropped before any lookup, so a failed load leaves the picture missing instead
// of showing the previous one.
bool WidgetPicture::load(const std::string& name, TextureType type) {
    name_ = name;
    type_ = type;
    frame_.reset();
    // No name is a valid request, so this returns true although isLoaded() is then false.
    if (name.empty()) return true;
    if (type == TextureType::Frame) {
        frame_ = SpriteFrameCache::shared().getSpriteFrameByName(name);
    } else if (Texture* texture = TextureCache::shared().addImage(name)) {
        frame_ = SpriteFrame::create(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    }
    return frame_ != nullptr;
}

void WidgetPicture::clear() {
    name_.clear();
    type_ = TextureType::File;
    frame_.reset();
}

Size WidgetPicture::getSize() const {
    return frame_ ? frame_->getOriginalSize() : Size{};
}

void WidgetPicture::draw(Renderer& renderer, const AffineTransform& world, const Size& size, Color4B tint) const {
    drawSlice(renderer, world, size, tint, 0, 1);
}

void WidgetPicture::drawSlice(Renderer& renderer, const AffineTransform& world, const Size& size, Color4B tint, float from,
                              float to) const {
    if (!frame_ || !frame_->getTexture() || tint.a == 0) return;
    from = std::clamp(from, 0.0f, 1.0f);
    // Using from as the lower bound turns a reversed slice into an empty one, which the next test
    // rejects.
    to = std::clamp(to, from, 1.0f);
    if (to <= from || size.width <= 0 || size.height <= 0) return;
    const Rect& r = frame_->getRect();
    // For the slice 0.25 to 0.75 of a frame 80 wide at x 10, the source starts at 30 and is 40
    // wide. In a quad 200 wide, that piece is 100 wide and starts 50 from the left.
    Rect source(r.origin.x + r.size.width * from, r.origin.y, r.size.width * (to - from), r.size.height);
    Size quad(size.width * (to - from), size.height);
    // The shift is in the widget's own points and comes before world, so it follows the widget's
    // scale and rotation.
    AffineTransform at = AffineTransform::translation(size.width * from, 0).concat(world);
    renderer.drawTexture(*frame_->getTexture(), source, quad, at, tint, false, false);
}

} // namespace engine::ui
