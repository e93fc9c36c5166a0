// The six level scripts as data: each level's steps as a list of actions (an action carries the
// step it belongs to), the carriers each level sends, the dialogues' lines and the hazard phases'
// wave tables. MainSceneScript.cpp runs them.
#pragma once

#include "base/Vec2.h"

#include <array>
#include <span>
#include <vector>

/// What one action of a step does.
enum class ScriptOp {
    Speak,         ///< speakDialogue(a)
    Music,         ///< playBGM(a)
    Spawn,         ///< switchMainEnemy(a, b)
    BossRush,      ///< switchBossEnemy(1, b, a)
    HoldFire,      ///< the character stops firing and its attack-enabled flag clears
    LowerLeft,     ///< enemiesLeft -= a
    Plane,         ///< one plane of kind a (1 or 4) from `at`, stop height b
    Warning,       ///< the warning banner
    CoinStage,     ///< playBGM(3) and the coin stage in the middle of the level
    MidDialogue,   ///< playBGM(2), speakDialogue(1), the character stops firing
    Phase,         ///< battlePhase := a
    Hazard,        ///< the hazard phase a (a ScriptHazard)
    DriftingLaser, ///< one hazard laser of kind 2 at x 240
    Final,         ///< finalBossFlag := true
    End,           ///< scrollSpeed 6, playBGM(3), the coin stage that ends the level
    RestartAttack, ///< the character fires again, the HUD buttons answer, battlePhase 0
};

enum ScriptHazard { kHintMissiles, kRandomHintMissiles, kLasers, kAirdrops };

/// The enemy codes of the bosses (29 to 34: bosses 1 to 6) and of the mid-bosses.
constexpr bool isBossCode(int code) { return code >= 29 && code <= 34; }
constexpr bool isMidBossCode(int code) { return code == 19 || code == 20 || code == 21 || code == 23; }

struct ScriptAction {
    int step;
    ScriptOp op;
    int a = 0, b = 0;
    engine::Vec2 at{};
};

/// One carrier appearance: owls or monkeys, and the props the last one throws.
struct CarrierRun {
    int carriersLeft;
    bool owls;
    std::array<int, 3> props;
    int propCount;
};

/// How a dialogue line changes the boxes.
enum class LineShow {
    None,
    FaceA,      ///< set the face and text A; show box A, hide box B
    ShowB,      ///< set text B; show box B, hide box A
    TextA,      ///< set text A only
    TextB,      ///< set text B only
    TextAShown, ///< set text A; show box A, hide box B
    CloseStart, ///< the opening dialogue ends and play starts
    CloseMid,   ///< the mid dialogue ends, the next step runs
    CloseEnd,   ///< the end dialogue ends, the next step runs
    Skip,       ///< the next step runs, nothing shown, the line not reset
};

enum class LineArrow { None, A, B };

struct DialogueLine {
    LineArrow arrow;
    LineShow show;
    const char* picture = nullptr;
};

struct LevelScript {
    std::span<const ScriptAction> actions;
    /// The number of steps: step numbers 0 .. stepCount - 1.
    int stepCount;
    std::span<const CarrierRun> carriers;
    /// The opening, mid and end dialogues.
    std::array<std::span<const DialogueLine>, 3> dialogues;
    const char* face;
    /// The mid dialogue's close keeps the scroll speed (level 3).
    bool keepsScrollAfterMid;
};

/// Level 1 to 6's script; null for another number.
const LevelScript* levelScript(int level);

/// The carrier run of `level` for `carriersLeft`, or null.
const CarrierRun* carrierRunOf(const LevelScript& script, int carriersLeft);

/// Fixed hint-missile waves: markers at (x, 850).
struct HintMarker {
    float x;
    int kind;
    float speed, delay;
};
/// Waves 0 to 8; wave 9 ends the phase.
extern const std::array<std::span<const HintMarker>, 9> kHintMissileWaves;

/// Laser waves 0 to 6; waves 7 to 13 repeat them in reverse; wave 14 ends the phase.
extern const std::array<std::span<const int>, 7> kLaserWaves;
constexpr int kLaserWaveCount = 14;
/// The x positions of laser wave `wave` (0 to 13).
std::span<const int> laserWave(int wave);

/// One airdrop of a wave.
struct AirdropDrop {
    engine::Vec2 point;
    float delay;
};
constexpr int kAirdropWaveCount = 9;
/// The airdrops of wave `wave` (0 to 8), in order.
std::array<AirdropDrop, 12> airdropWave(int wave);

/// The random hint-missile phase: waves while the tick is at most this, one every 120 frames.
constexpr int kRandomHintLastTick = 2000;
/// Markers of one random wave are at least this far apart in x.
constexpr int kRandomHintMinGap = 50;

/// The x of `count` Enemy5s: even ones from beyond the left edge, odd ones from beyond the right,
/// each further one of a side farther in (random draws).
std::vector<float> enemy5Spread(int count);
/// One random hint-missile wave's x positions: two to four, 100 to 379, kRandomHintMinGap apart
/// (fewer than drawn when the first ones leave no room).
std::vector<int> randomHintPositions();
