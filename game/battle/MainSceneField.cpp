// MainScene: what the scene does for the field objects: the carrier spawners, the prop magnet,
// the tyre tracks and the portal wall.
#include "battle/MainScene.h"

#include "field/hazards/Airdrop.h"
#include "field/hazards/PortalOfWall.h"
#include "field/hazards/SpinningGroup.h"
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

bool MainScene::startCarrierRun(bool owls, const std::vector<int>& kinds) {
    if (kinds.size() > carriedPropTypes.size()) return false;
    for (int kind : kinds) {
        if (!Prop::pictureOf(kind)) return false;
    }
    for (size_t n = 0; n < kinds.size(); ++n) carriedPropTypes[n] = kinds[n];
    carriedPropCount = int(kinds.size());
    const PropCarrierKind& carrier = kPropCarrierKinds[owls ? 1 : 0];
    loadArmatureOfAnyLevel(carrier.armature);
    schedule(owls ? &MainScene::addmaotouying : &MainScene::addMonkey, 0.2f);
    return true;
}

bool MainScene::addHazard(const std::string& name, const Vec2* at) {
    if (name == "airdrop") {
        loadArmatureOfAnyLevel("ZQV_Effect_Airdrop_Armature");
        return Airdrop::create(this, at ? *at : Vec2{240, 400}, 0) != nullptr;
    }
    if (name == "wall") {
        loadArmatureOfAnyLevel("ZQV_Effect_Portal_Armature");
        addPortalOfWall();
        return true;
    }
    const Vec2 top = at ? *at : Vec2{240, 800};
    if (name == "fan") return FengShanNode::create(this, top) != nullptr;
    if (name == "saw" || name == "bigsaw") return JuNode::create(this, top, name == "bigsaw") != nullptr;
    return false;
}
