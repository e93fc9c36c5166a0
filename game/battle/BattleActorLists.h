// The battle's actor lists, by the kind of actor each holds. The battle scene inherits them, so an
// actor joins its list as scene->roleBulletList.pushBack(this). The scene graph owns every actor;
// a list holds a second reference while the actor can collide.
#pragma once

#include "battle/ActorList.h"
#include "enemies/Enemy_Armature.h"
#include "enemies/projectiles/EnemyBullet.h"
#include "enemies/projectiles/EnemyBulletUpMissile.h"
#include "enemies/projectiles/EnemyLaserBullet.h"
#include "field/hazards/Airdrop.h"
#include "field/pickups/Prop.h"
#include "player/Laser.h"
#include "player/MainRoleBullet.h"
#include "player/MainRoleBullet16.h"
#include "player/MainRoleBullet_laser.h"
#include "scene/Node.h"

class BattleActorLists {
public:
    /// Every living enemy, mid-boss and boss.
    ActorList<Enemy_Armature> enemyList;
    /// Enemy bullets of every kind but the laser bolts.
    ActorList<EnemyBullet> enemyBulletList;
    /// Enemy laser bolts.
    ActorList<EnemyLaserBullet> enemyLaserBulletList;
    /// The player's bullets of every kind but the spinning one.
    ActorList<MainRoleBullet> roleBulletList;
    /// The player's spinning side shots.
    ActorList<MainRoleBullet16> spinBulletList;
    /// The player's beams.
    ActorList<MainRoleBullet_laser> roleLaserList;
    /// Props not yet attracted.
    ActorList<Prop> propList;
    /// The hazard lasers of the laser phase.
    ActorList<Laser> laserList;
    /// Airdrops that have shown up.
    ActorList<Airdrop> airdropList;
    /// Falling missiles announced by hint markers, once low enough to hit.
    ActorList<EnemyBulletUpMissile> upMissileList;

    /// Calls `visit(name, list)` for each list above, in that order, by the names the code uses.
    template <class Visit> void forEachList(Visit&& visit) const {
        visit("enemyList", enemyList);
        visit("enemyBulletList", enemyBulletList);
        visit("enemyLaserBulletList", enemyLaserBulletList);
        visit("roleBulletList", roleBulletList);
        visit("spinBulletList", spinBulletList);
        visit("roleLaserList", roleLaserList);
        visit("propList", propList);
        visit("laserList", laserList);
        visit("airdropList", airdropList);
        visit("upMissileList", upMissileList);
    }
};
