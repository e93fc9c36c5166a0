// The roster: the character class of each "bearIndex".
#include "player/MainRoleRoster.h"

#include "player/MainRole_AnimalArmatureDRN.h"
#include "player/MainRole_AnimalArmatureKV.h"
#include "player/MainRole_AnimalArmatureML.h"
#include "player/MainRole_AnimalArmaturePY.h"

MainRole_Armature* MainRoleRoster::create(MainScene* scene, int bearIndex) {
    switch (bearIndex) {
    case 1:
        return MainRole_AnimalArmatureML::create(scene);
    case 2:
        return MainRole_AnimalArmaturePY::create(scene);
    case 3:
        return MainRole_AnimalArmatureKV::create(scene);
    case 4:
        return MainRole_AnimalArmatureDRN::create(scene);
    default:
        return nullptr;
    }
}

MainRole_Armature* MainRoleRoster::createPreview(engine::Node* panel, int bearIndex) {
    switch (bearIndex) {
    case 1:
        return MainRole_AnimalArmatureML::createPreview(panel);
    case 2:
        return MainRole_AnimalArmaturePY::createPreview(panel);
    case 3:
        return MainRole_AnimalArmatureKV::createPreview(panel);
    case 4:
        return MainRole_AnimalArmatureDRN::createPreview(panel);
    default:
        return nullptr;
    }
}
