// Scene, Layer and LayerColor: the full-screen containers.
#include "director/Director.h"
#include "render/Renderer.h"
#include "scene/LayerColor.h"
#include "scene/Scene.h"

namespace engine {

template <class T>
static T* finishCreate(T* object, bool ok) {
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

Scene* Scene::create() {
    auto* s = new Scene();
    return finishCreate(s, s->init());
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

Layer* Layer::create() {
    auto* l = new Layer();
    return finishCreate(l, l->init());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    return finishCreate(l, l->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    return finishCreate(l, l->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::instance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const RenderState& state) {
    renderer.fillRect(getContentSize(), state.world, Color4B(state.color, state.opacity));
}

} // namespace engine
