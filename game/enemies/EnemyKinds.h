// The nineteen regular enemy classes as one table of their differences: armature, collision
// outline, arrival, hit points, displayed-level row, wandering width, attack interval, entry,
// attack list per level and the attacks the codes of those lists make.
#pragma once

#include "enemies/EnemyShot.h"

#include <array>
#include <span>

/// How an enemy comes onto the field.
enum class EnemyEntry {
    Straight, ///< from (x, 900) straight down at vy
    Plane,    ///< from the given start straight down at vy
    Side,     ///< from beyond the side the spawn x is on, diagonally (sideSpeed, vy)
    Jump,     ///< Enemy_AnimalArmature5: two hops from off screen to y 400
    Turret,   ///< Enemy_AnimalArmature8: turns toward the player, never wanders
    Dive,     ///< Enemy_AnimalArmature10: dives to y 300, climbs back to 500, then speaks
    DropIn,   ///< Enemy_AnimalArmature19: drops from scale 2 and shakes the screen
};

/// Which scene multiplier scales the hit points.
enum class EnemyHpScale { Enemy, Enemy2 };

/// What an attack code makes.
enum class EnemyRoutine {
    Nothing,
    Volley,       ///< the shots, once, at once
    Burst,        ///< the shots on every period-th tick from `first` to `last`; ends after tick `end`
    Weave,        ///< a burst whose shots shift sideways by 10 × a weaving offset
    Wings,        ///< Enemy_AnimalArmature8's widening wing volleys
    JuNode,       ///< a pair of saw blades at the enemy (a field object)
    FengShanNode, ///< a fan group at the enemy (a field object)
    Airdrops,     ///< Enemy_AnimalArmature10's formation of twelve airdrops (field objects)
};

/// Where the shots of an attack point.
enum class EnemyAim {
    Fixed,    ///< each shot's own angle
    AtPlayer, ///< the aim angle toward the player
    Rotation, ///< the enemy's current rotation
    Spray,    ///< one random angle (-6 to 6) per volley, a random speed (-5 to -9) per shot
};

struct EnemyAttack {
    EnemyRoutine routine = EnemyRoutine::Nothing;
    std::span<const EnemyShot> shots = {};
    /// Plays "attack" with each volley.
    bool animates = false;
    /// Stops the enemy's actions first (ends the wandering).
    bool stops = false;
    /// Restarts the wandering at the end (only where the attack stopped it).
    bool resume = false;
    int period = 0, first = 0, last = 0, end = 0;
    EnemyAim aim = EnemyAim::Fixed;
    /// Shots start from points of the enemy's own space (about its anchor), turned with it.
    bool fromLocalPoints = false;
};

struct EnemyKind {
    const char* name;
    const char* armature;
    /// The scene's collision rectangle set.
    const char* outline;
    /// 0 plain, 1 mid-boss (also the explosion's kind).
    int arrivalKind;
    int hpRow;
    EnemyHpScale hpScale;
    /// Row of enemyLv: 0 ordinary, 1 mid-boss.
    int lvRow;
    int width;
    /// Frames between attacks; from level laterFrom on, laterInterval.
    int interval, laterInterval, laterFrom;
    EnemyEntry entry;
    float sideSpeed, vy, scale;
    /// The attack list of each level 1 to 6.
    std::array<std::span<const int>, 6> lists;
    /// The attacks by code.
    std::span<const EnemyAttack> attacks;
};

enum EnemyKindIndex {
    kEnemy1,
    kEnemy2,
    kEnemy3,
    kEnemy4,
    kEnemy5,
    kEnemy8,
    kEnemy9,
    kEnemy10,
    kEnemy12,
    kEnemy13,
    kEnemy14,
    kEnemy15,
    kEnemy16,
    kEnemy17,
    kEnemy18,
    kEnemy19,
    kEnemy20,
    kPlane1,
    kPlane4,
    kEnemyKindCount
};

extern const std::array<EnemyKind, kEnemyKindCount> kEnemyKinds;

/// Enemy_AnimalArmature10's airdrop formation, in order (each 0.3 s after the one before).
extern const std::array<engine::Vec2, 12> kAirdropFormation;
