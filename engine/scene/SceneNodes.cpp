// Scene, Layer and LayerColor: the full-screen containers.
#include "base/Create.h"
#include "director/Director.h"
#include "render/Renderer.h"
#include "scene/LayerColor.h"
#include "scene/Scene.h"

namespace engine {

Scene* Scene::create() {
    return initAndAutorelease(new Scene());
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The size is read once, here; a later change of the design area does not resize an existing
    // scene.
    setContentSize(Director::instance().getWinSize());
    return true;
}

Layer* Layer::create() {
    return initAndAutorelease(new Layer());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    return initAndAutorelease(new LayerColor(), [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return initAndAutorelease(new LayerColor(), [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::instance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

// Layer::init sets the full window size, so the requested size has to be set after it. The colour
// is split into the node's colour and opacity rather than kept as one value.
bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

// Takes colour and opacity from the render state instead of the node's own fields, so the fill
// follows whatever the state was given on the way down the tree.
void LayerColor::draw(Renderer& renderer, const RenderState& state) {
    renderer.fillRect(getContentSize(), state.world, Color4B(state.color, state.opacity));
}

} // namespace engine
