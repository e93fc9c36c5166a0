// KV's tyre tracks.
#include "field/hazards/luntaiyin.h"

#include "base/Create.h"
#include "battle/MainScene.h"

using namespace engine;

luntaiyin* luntaiyin::create(MainScene* scene, const Vec2& position) {
    return initAndAutorelease(new luntaiyin(scene, position));
}

bool luntaiyin::init() {
    if (!Sprite::initWithFile("luntaiyin.png")) return false;
    // With the anchor at the top middle, the position is the track's top edge. The test for y
    // below 0 in move therefore waits until the whole picture has left the screen.
    setAnchorPoint({0.5f, 1});
    setPosition(position_);
    scene->addChild(this, 1);
    schedule(&luntaiyin::move);
    return true;
}

void luntaiyin::move(float) {
    setPositionY(getPositionY() - float(scene->scrollSpeed));
    if (getPositionY() < 0) removeFromParentAndCleanup(true);
}
