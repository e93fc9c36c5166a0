// A named piece of a texture: the rectangle (pixels, origin top-left) a sprite shows.
#pragma once

#include "base/Rect.h"
#include "base/RefPtr.h"
#include "render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// A frame showing `rect` of `texture` (retained), handed to the release pool.
    static SpriteFrame* create(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    /// Size in points of what the frame shows.
    Size getOriginalSize() const { return rect_.size; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
};

} // namespace engine
