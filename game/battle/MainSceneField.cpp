// MainScene: what the scene does for the field objects: the carrier spawners, the prop magnet,
// the tyre tracks and the portal wall.
#include "battle/MainScene.h"

#include "field/hazards/PortalOfWall.h"
#include "field/hazards/luntaiyin.h"
#include "field/pickups/PropCarrier.h"
#include "player/MainRole_Armature.h"

using namespace engine;

namespace {

constexpr int kCarriersPerRun = 5;

/// One call of a carrier spawner: the last of a run carries the props.
template <class Carrier> void spawnCarrier(MainScene* scene, int& count, void (MainScene::*spawner)(float)) {
    if (++count < kCarriersPerRun) {
        Carrier::create(scene, false);
        return;
    }
    Carrier::create(scene, true);
    count = 0;
    scene->unschedule(spawner);
}

} // namespace

void MainScene::addMonkey(float) {
    spawnCarrier<Monkey>(this, monkeyCount, &MainScene::addMonkey);
}

void MainScene::addmaotouying(float) {
    spawnCarrier<maotouying>(this, owlCount, &MainScene::addmaotouying);
}

// Only props already thrown onto the scene are attracted: one still on its carrier's back is in
// the carrier's coordinates, not the screen's.
void MainScene::attractProps() {
    if (!mainRole || propList.empty()) return;
    const Vec2 point = mainRole->convertToWorldSpace(Prop::kMagnetPoint);
    std::vector<Prop*> caught;
    for (Prop* prop : propList) {
        if (prop->getParent() != this) continue;
        if (prop->getPosition().distance(point) < Prop::kMagnetRadius) caught.push_back(prop);
    }
    for (Prop* prop : caught) {
        prop->moveToMainRole();
        propList.eraseObject(prop);
    }
}

void MainScene::addluntaiyin(float) {
    if (mainRole) luntaiyin::create(this, mainRole->getPosition());
}

void MainScene::addPortalOfWall() {
    portalOfWall = std::make_shared<PortalOfWall>(this);
}
