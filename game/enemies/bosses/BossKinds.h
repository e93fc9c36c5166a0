// The six bosses as one table of their differences: armature, collision outline, hit points,
// descent, attack interval, reward, how they start, their phase change and the attack routines
// of their cycles before and after it. A routine is an EnemyAttack row (its shots and the ticks
// they fire on) with what only bosses do: a movement at its first tick, muzzles raised by the
// boss's muzzleShift, the shrinking fan, the chevron of wings and Boss 1's missile hatch.
#pragma once

#include "enemies/EnemyKinds.h"

#include <array>
#include <span>

enum class BossRoutineKind {
    Shots,    ///< the routine's shots on its ticks (aim AtPlayer: each muzzle aims on its own)
    Fan,      ///< the shrinking fan of EnemyBullet10, one row fewer each volley
    Wings,    ///< the turret's widening chevron
    Missiles, ///< Boss 1's missile hatch
};

struct BossRoutine {
    BossRoutineKind kind = BossRoutineKind::Shots;
    /// The shots and ticks; `stops` stops the boss's actions at tick 1, `resume` wanders again at
    /// the end, `animates` plays "attack" with each volley.
    EnemyAttack ticks = {};
    /// A movement played at tick 1, or null.
    const char* opening = nullptr;
    /// The muzzles sit muzzleShift points higher.
    bool shifted = false;
};

/// One entry of an attack cycle: routine attack<routine>, after stopping the boss's actions or
/// restarting its wandering when asked.
struct BossCycleStep {
    int routine;
    bool stopsFirst = false;
    bool wandersFirst = false;
};

struct BossKind {
    int number;
    const char* name;
    const char* armature;
    /// The scene's collision rectangle set.
    const char* outline;
    /// Added to enemyBlood row 4 × bossHpScale.
    int hpAddend;
    /// speedY = descent − the scene's scrollSpeed.
    int descent;
    int interval;
    int reward;
    /// Played at construction ("standby", "run"), or null.
    const char* firstMovement;
    /// startAttack enters ENEMY_ATTACK (the first attack at once); otherwise the clock starts
    /// with its counter as it is.
    bool startsAtOnce;
    /// Half the hit points gone: the "ChangeState" phase change (invulnerable while it plays),
    /// then `phaseMovement`, and Boss 3's outline, speed factor and muzzle shift.
    bool changesPhase;
    const char* phaseMovement;
    const char* phaseOutline;
    float phaseSpeedFactor;
    int phaseMuzzleShift;
    /// stopAll takes the HUD buttons' touch away (not on level 6).
    bool holdsButtons;
    /// The scene's speakTicks when the boss flies off (0: left alone).
    int speakTicks;
    std::span<const BossRoutine> routines;
    std::span<const BossCycleStep> before, after;
};

extern const std::array<BossKind, 6> kBossKinds;

/// The row of boss `number` (1 to 6).
const BossKind& bossKind(int number);
