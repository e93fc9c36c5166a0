/*
 * Draws one rectangle of a texture as a node. Whether made from a file, a frame name, a frame or a
 * texture, a sprite ends up in setSpriteFrame, which sets the frame, the source rectangle and the
 * content size together. draw then stretches that rectangle over the content size.
 */
#include "scene/Sprite.h"

#include "base/Create.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "render/Renderer.h"

namespace engine {
Sprite* Sprite::create() {
    return initAndAutorelease(new Sprite());
}

Sprite* Sprite::create(const std::string& file) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::shared().addImage(file);
    // A picture that can't be loaded makes the init fail instead of leaving an empty sprite.
    return texture && initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    return frame && initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Sprite::init()) return false; // not the virtual one: subclasses build on these
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture || !Sprite::init()) return false;
    setTexture(texture);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null leaves the current picture in place, which also covers a name lookup that finds
    // nothing.
    if (!frame) return;
    frame_ = frame;
    rect_ = frame->getRect();
    // The original size can differ from the rectangle's, so the content size is taken from the
    // frame and not from rect_.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) { setSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(frameName)); }

void Sprite::setTexture(Texture* texture) {
    if (!texture) return;
    // A bare texture is wrapped in a frame covering all its pixels, so both kinds of source share
    // one path.
    setSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()))));
}

// Changes only the rectangle and the size; the frame stays, and the next setSpriteFrame or
// setTexture overwrites both.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const RenderState& state) {
    Texture* texture = getTexture();
    if (!texture || state.opacity == 0) return;
    renderer.drawTexture(*texture, rect_, getContentSize(), state.world, Color4B(state.color, state.opacity), flipX_, flipY_);
}

} // namespace engine
