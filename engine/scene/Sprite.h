// A node that shows a picture or a part of one (a sprite frame).
#pragma once

#include "base/RefPtr.h"
#include "cache/SpriteFrame.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    /// An empty sprite (no picture) handed to the release pool.
    static Sprite* create();
    /// A sprite of picture `file`; null when the picture exists nowhere (reported once).
    static Sprite* create(const std::string& file);
    /// A sprite of the registered frame `frameName`; null when unknown (reported once).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture* texture);

    /// Shows `frame`; the content size becomes the frame's size.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    /// The frame shown now (a sprite made from a file has a frame of its whole picture).
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setTexture(Texture* texture);
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    /// Shows only `rect` (pixels, origin top-left) of the texture.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flip) { flipX_ = flip; }
    void setFlippedY(bool flip) { flipY_ = flip; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "Sprite"; }

protected:
    Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace engine
