// ML's fire tables and beams.
#include "player/MainRole_AnimalArmatureML.h"

#include "base/Create.h"
#include "battle/MainScene.h"
#include "player/LaserHead.h"
#include "player/MainRoleBullet_laser.h"
#include "player/MainRoleRoster.h"
#include "player/MainRoleShot.h"

#include <array>
#include <span>
#include <vector>

using namespace engine;

namespace {

// Kinds 1 (damage 2), 2 (1) and 3 (3), all upright: a tilt only turns the picture.
constexpr MainRoleShot kLevel0[] = {{1, 0, 100}};
constexpr MainRoleShot kLevel1[] = {{1, -16, 80}, {1, 16, 80}, {1, 0, 100}};
constexpr MainRoleShot kLevel2[] = {{1, -10, 80}, {1, 10, 80}, {2, -20, 50}, {2, 20, 50}};
constexpr MainRoleShot kLevel3[] = {{1, -16, 80}, {1, 16, 80}, {1, 0, 100}, {2, -30, 50}, {2, 30, 50}};
constexpr MainRoleShot kLevel4[] = {{1, -16, 80}, {1, 16, 80}, {3, 0, 100}, {2, -31, 50}, {2, 31, 50}};
// The outer small bullets lean further the further out they start: 10 degrees at 30 points, 20
// degrees at 47.
constexpr MainRoleShot kLevel5[] = {{1, -16, 60},    {1, 16, 60},       {3, 0, 70},     {2, -30, 50, -10},
                                    {2, 30, 50, 10}, {2, -47, 50, -20}, {2, 47, 50, 20}};
constexpr MainRoleShot kLevel6[] = {{1, -15, 80, -3}, {1, 15, 80, 3}, {1, -30, 75, -6}, {1, 30, 75, 6}, {3, 0, 105}};
constexpr MainRoleShot kLevel7[] = {{2, -36, 70, -15}, {2, 36, 70, 15}, {1, -26, 80, -5}, {1, 26, 80, 5},
                                    {1, -16, 90, -10}, {1, 16, 90, 10}, {3, 0, 100}};

// Indexed directly by fire level, 0 to 9. Levels 7, 8 and 9 fire the same volley, so the last two
// differ only in their beams.
constexpr std::array<std::span<const MainRoleShot>, 10> kVolleys = {kLevel0, kLevel1, kLevel2, kLevel3, kLevel4,
                                                                    kLevel5, kLevel6, kLevel7, kLevel7, kLevel7};

/// Where the two emitters sit in the character's own space.
constexpr Vec2 kBeamLeft{-51, 40}, kBeamRight{51, 40};

} // namespace

MainRole_AnimalArmatureML* MainRole_AnimalArmatureML::create(MainScene* scene) {
    return initAndAutorelease(new MainRole_AnimalArmatureML(scene), [](MainRole_AnimalArmatureML* r) { return r->initML(); });
}

MainRole_AnimalArmatureML* MainRole_AnimalArmatureML::createPreview(Node* panel) {
    return initAndAutorelease(new MainRole_AnimalArmatureML(panel), [](MainRole_AnimalArmatureML* r) { return r->initML(); });
}

bool MainRole_AnimalArmatureML::initML() {
    if (!initRole(*MainRoleRoster::character(1))) return false;
    beamArmed = true;
    return true;
}

// The flag handed to beams() separates the top two levels: level 8 asks for short beams again and
// again, level 9 for one lasting pair.
void MainRole_AnimalArmatureML::attack(int level) {
    MainRoleShot::volley(*this, kVolleys[size_t(level)]);
    if (level >= 8) beams(level == 9);
}

void MainRole_AnimalArmatureML::showLayerattack1(float) {
    // Row 7 is also the volley of levels 8 and 9, so with the lasting beams the preview shows the
    // full top-level pattern.
    MainRoleShot::volley(*this, kVolleys[7]);
    beams(true);
}

void MainRole_AnimalArmatureML::beams(bool lasting) {
    // Tested before the counter moves, so the timer stands still once the lasting pair is out.
    // After rearming, a full wait passes before the next pair.
    if (lasting && !beamArmed) return;
    // With a firePeriod of 6 the emitters appear on the 61st call.
    if (++auxCounter <= 10 * firePeriod) return;
    // The emitters are attached to the character, so their places are converted from armature
    // space to content space first. Assigning the members also lets go of the previous pair.
    beamLeft = LaserHead::create(scene, this, armatureToContent(kBeamLeft), lasting);
    beamRight = LaserHead::create(scene, this, armatureToContent(kBeamRight), lasting);
    // From here only swithAttack() arms the pair again, so holding fire does not stack lasting
    // beams.
    if (lasting) beamArmed = false;
    auxCounter = 0;
}

// removeBaoZou() stops and restarts firing through the virtual methods, so the end of rage passes
// through here too: the old beams are removed and a new lasting pair may be made.
void MainRole_AnimalArmatureML::swithAttack() {
    MainRole_Armature::swithAttack();
    beamArmed = true;
}

void MainRole_AnimalArmatureML::stopAttack() {
    MainRole_Armature::stopAttack();
    removeBeams();
}

// The base class already calls the virtual stopAttack() on death and so reaches removeBeams(); a
// second pass finds the list empty and no emitters left.
void MainRole_AnimalArmatureML::setState(MainRole_state newState) {
    MainRole_Armature::setState(newState);
    if (newState == MAINROLE_DEAD) removeBeams();
}

void MainRole_AnimalArmatureML::removeBeams() {
    if (scene) {
        // A copy holding references keeps the loop valid even if removeSelf() takes the beam out
        // of roleLaserList or drops its last other reference.
        std::vector<RefPtr<MainRoleBullet_laser>> beams(scene->roleLaserList.begin(), scene->roleLaserList.end());
        for (const RefPtr<MainRoleBullet_laser>& beam : beams) beam->removeSelf();
        scene->roleLaserList.clear();
    }
    // Every emitter still growing goes, the last pair and (when pairs come faster than an emitter
    // grows, in rage) the one before it: none may turn into a beam once firing stopped.
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    // Removing a child changes the list being walked, hence the copy above. The cast leaves the
    // other children, such as the exhausts and a shield, in place.
    for (const RefPtr<Node>& child : children) {
        if (dynamic_cast<LaserHead*>(child.get())) child->removeFromParentAndCleanup(true);
    }
}
