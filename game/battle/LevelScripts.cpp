// The level scripts' tables.
#include "battle/LevelScript.h"

using Op = ScriptOp;

namespace {

// Steps every level shares: the warning, the coin stage, the mid dialogue, the end.
constexpr ScriptAction warning(int step) {
    // The braces fill ScriptAction in member order (step, op, a, b, at); members left out keep
    // their defaults, so a and b are 0.
    return {step, Op::Warning};
}
// The count goes to a and the enemy code to b, as switchMainEnemy(a, b) takes them: spawn(6, 2, 5)
// is two of code 5 in step 6.
constexpr ScriptAction spawn(int step, int count, int code) {
    return {step, Op::Spawn, count, code};
}
// Each plane starts at y 800, and its stop height travels in b: plane(7, 1, 380, 500) is a kind 1
// plane from (380, 800) that stops at 500.
constexpr ScriptAction plane(int step, int kind, float x, int stopY) {
    return {step, Op::Plane, kind, stopY, {x, 800}};
}
// The last two arguments change places, because BossRush runs switchBossEnemy(1, b, a): rush(3,
// 19, 600) stores a = 600 and b = 19.
constexpr ScriptAction rush(int step, int code, int extra) {
    return {step, Op::BossRush, extra, code};
}

// Entries with the same number form one step, so step 9 both changes the music and spawns code 19.
// The last number is 15, which is why kScripts gives 16 steps; a step added here needs that count
// raised too.
constexpr ScriptAction kLevel1[] = {
    {0, Op::Speak, 0}, spawn(1, 1, 3),      spawn(2, 1, 12),       spawn(3, 1, 9),     spawn(4, 1, 18),
    spawn(5, 1, 4),    spawn(6, 2, 5),      spawn(7, 2, 18),       warning(8),         {9, Op::Music, 2},
    spawn(9, 1, 19),   {10, Op::CoinStage}, {11, Op::MidDialogue}, {12, Op::Phase, 1}, {12, Op::Hazard, kHintMissiles},
    warning(13),       {14, Op::Final},     spawn(14, 1, 29),      {15, Op::End},
};

// Keeps level 1's step layout; step 12 sets battlePhase 2 with the laser hazard, and the final
// boss is code 30.
constexpr ScriptAction kLevel2[] = {
    {0, Op::Speak, 0}, spawn(1, 1, 14),     spawn(2, 1, 13),       spawn(3, 1, 18),    spawn(4, 2, 3),
    spawn(5, 2, 9),    spawn(6, 1, 4),      spawn(7, 2, 14),       warning(8),         {9, Op::Music, 2},
    spawn(9, 1, 20),   {10, Op::CoinStage}, {11, Op::MidDialogue}, {12, Op::Phase, 2}, {12, Op::Hazard, kLasers},
    warning(13),       {14, Op::Final},     spawn(14, 1, 30),      {15, Op::End},
};

// The final boss does not follow the level number: code 33 is boss 5, since 29 is boss 1.
constexpr ScriptAction kLevel3[] = {
    {0, Op::Speak, 0}, spawn(1, 1, 15),     spawn(2, 2, 9),        spawn(3, 1, 12),    spawn(4, 1, 18),
    spawn(5, 2, 13),   spawn(6, 2, 4),      spawn(7, 1, 16),       warning(8),         {9, Op::Music, 2},
    spawn(9, 1, 21),   {10, Op::CoinStage}, {11, Op::MidDialogue}, {12, Op::Phase, 3}, {12, Op::Hazard, kAirdrops},
    warning(13),       {14, Op::Final},     spawn(14, 1, 33),      {15, Op::End},
};

// One enemy step more than levels 1 to 3, so everything from the warning on sits one number later:
// warning at 9 instead of 8, end at 16 instead of 15. Steps 4 and 7 each send a pair of planes, at
// x 100 and 380.
constexpr ScriptAction kLevel4[] = {
    {0, Op::Speak, 0},     spawn(1, 2, 15),       plane(2, 4, 240, 500),
    spawn(3, 2, 3),        plane(4, 4, 100, 500), plane(4, 4, 380, 500),
    spawn(5, 2, 18),       spawn(6, 1, 4),        plane(7, 1, 100, 500),
    plane(7, 1, 380, 500), spawn(8, 2, 12),       warning(9),
    {10, Op::Music, 2},    spawn(10, 2, 8),       {11, Op::CoinStage},
    {12, Op::MidDialogue}, {13, Op::Phase, 1},    {13, Op::Hazard, kRandomHintMissiles},
    warning(14),           {15, Op::Final},       spawn(15, 1, 32),
    {16, Op::End},
};

// Each of the four mid-bosses (codes 19, 20, 21 and 23) comes in the step right after a warning.
// Step 19 starts the drifting laser and the hint missiles together.
constexpr ScriptAction kLevel5[] = {
    {0, Op::Speak, 0},
    {1, Op::Music, 2},
    spawn(1, 2, 3),
    warning(2),
    rush(3, 19, 600),
    spawn(4, 2, 12),
    warning(5),
    rush(6, 20, 600),
    spawn(7, 2, 18),
    warning(8),
    rush(9, 21, 600),
    spawn(10, 2, 4),
    warning(11),
    {12, Op::RestartAttack},
    spawn(12, 2, 8),
    plane(13, 4, 100, 550),
    plane(13, 4, 380, 550),
    plane(13, 1, 240, 400),
    warning(14),
    rush(15, 23, 600),
    spawn(16, 1, 17),
    {17, Op::CoinStage},
    {18, Op::MidDialogue},
    {19, Op::Phase, 1},
    {19, Op::DriftingLaser},
    {19, Op::Hazard, kHintMissiles},
    warning(20),
    {21, Op::Final},
    spawn(21, 1, 31),
    {22, Op::End},
};

// Each boss of steps 1 to 5: the character holds fire, the boss, one more off enemiesLeft.
#define ZQV_BOSS_STEP(step, code)                                                                                                \
    {step, Op::HoldFire}, rush(step, code, 1000), {                                                                              \
        step, Op::LowerLeft, 1                                                                                                   \
    }
// ZQV_BOSS_STEP(1, 34) unfolds to {1, HoldFire}, rush(1, 34, 1000), {1, LowerLeft, 1}: three
// actions of one step, with the comma after them left to the caller. The boss of step 9 is written
// out, because it follows Final, passes 15000 and has neither HoldFire nor LowerLeft.
constexpr ScriptAction kLevel6[] = {
    {0, Op::Speak, 0},
    {1, Op::Phase, 5},
    {1, Op::Music, 2},
    ZQV_BOSS_STEP(1, 34),
    ZQV_BOSS_STEP(2, 30),
    ZQV_BOSS_STEP(3, 32),
    ZQV_BOSS_STEP(4, 33),
    ZQV_BOSS_STEP(5, 29),
    {6, Op::CoinStage},
    {7, Op::MidDialogue},
    {8, Op::Phase, 1},
    {8, Op::DriftingLaser},
    {8, Op::Hazard, kRandomHintMissiles},
    {9, Op::Final},
    rush(9, 31, 15000),
    {10, Op::End},
};
#undef ZQV_BOSS_STEP

// Prop kinds: 0 fire power, 1 shield, 2 bomb.
constexpr CarrierRun kCarriers1[] = {{2, true, {1}, 1}, {1, false, {0}, 1}};
// carrierRunOf finds an entry by its first number, not by position. Here 3 left means owls with
// fire power, 2 left monkeys with a shield, and 1 left owls with a bomb.
constexpr CarrierRun kCarriers2[] = {{3, true, {0}, 1}, {2, false, {1}, 1}, {1, true, {2}, 1}};
constexpr CarrierRun kCarriers3[] = {{2, true, {0, 0}, 2}, {1, false, {1, 2}, 2}};
// The last number says how many of the three prop slots count. An unused slot is 0, which is also
// fire power, so the count cannot be read from the array itself.
constexpr CarrierRun kCarriers4[] = {{3, true, {0, 1}, 2}, {2, true, {0, 2}, 2}, {1, false, {0, 1, 2}, 3}};
constexpr CarrierRun kCarriers5[] = {{2, true, {0, 0}, 2}, {1, false, {1, 2, 2}, 3}};
constexpr CarrierRun kCarriers6[] = {{2, true, {0, 1}, 2}, {1, false, {2}, 1}};

using L = LineArrow;
using S = LineShow;

// All six scripts share this mid dialogue, so a change here shows in each level.
constexpr DialogueLine kMid[] = {{L::None, S::FaceA, "midSpeak.png"}, {L::None, S::CloseMid}};

// FaceA opens box A's first line because it also sets the face; after a box B line, TextAShown
// brings box A back with new text. The closing line carries no picture, so its pointer stays null.
constexpr DialogueLine kOpen1[] = {
    {L::A, S::FaceA, "pass1_1.png"}, {L::B, S::ShowB, "pass1_2.png"},      {L::A, S::TextAShown, "pass1_3.png"},
    {L::B, S::ShowB, "pass1_4.png"}, {L::A, S::TextAShown, "pass1_5.png"}, {L::None, S::CloseStart},
};
constexpr DialogueLine kEnd1[] = {{L::None, S::ShowB, "pass1_6.png"}, {L::None, S::FaceA, "pass1_7.png"}, {L::None, S::CloseEnd}};

// Box A is already up after pass2_2.png, so the next three lines change its text alone.
constexpr DialogueLine kOpen2[] = {
    {L::B, S::ShowB, "pass2_1.png"},    {L::A, S::FaceA, "pass2_2.png"},    {L::None, S::TextA, "pass2_3.png"},
    {L::None, S::TextA, "pass2_4.png"}, {L::None, S::TextA, "pass2_5.png"}, {L::B, S::ShowB, "pass2_6.png"},
    {L::None, S::CloseStart},
};
constexpr DialogueLine kEnd2[] = {{L::None, S::ShowB, "pass2_7.png"}, {L::None, S::FaceA, "pass2_8.png"}, {L::None, S::CloseEnd}};

constexpr DialogueLine kOpen3[] = {
    {L::A, S::FaceA, "pass3_1.png"},
    {L::B, S::ShowB, "pass3_2.png"},
    {L::A, S::TextAShown, "pass3_3.png"},
    {L::None, S::CloseStart},
};
constexpr DialogueLine kEnd3[] = {{L::None, S::ShowB, "pass3_4.png"}, {L::None, S::FaceA, "pass3_5.png"}, {L::None, S::CloseEnd}};

constexpr DialogueLine kOpen4[] = {
    {L::A, S::FaceA, "pass4_1.png"},
    {L::B, S::ShowB, "pass4_2.png"},
    {L::A, S::TextAShown, "pass4_3.png"},
    {L::None, S::CloseStart},
};
constexpr DialogueLine kEnd4[] = {{L::None, S::FaceA, "pass4_4.png"}, {L::None, S::ShowB, "pass4_5.png"}, {L::None, S::CloseEnd}};

// TextB is enough for pass5_4.png, as the line before it has already shown box B.
constexpr DialogueLine kOpen5[] = {
    {L::A, S::FaceA, "pass5_1.png"},    {L::None, S::TextA, "pass5_2.png"}, {L::B, S::ShowB, "pass5_3.png"},
    {L::None, S::TextB, "pass5_4.png"}, {L::None, S::CloseStart},
};
constexpr DialogueLine kEnd5[] = {{L::None, S::FaceA, "pass5_5.png"}, {L::None, S::CloseEnd}};

constexpr DialogueLine kOpen6[] = {
    {L::A, S::FaceA, "pass6_1.png"},
    {L::None, S::TextA, "pass6_2.png"},
    {L::B, S::ShowB, "pass6_3.png"},
    {L::None, S::CloseStart},
};
// Every boss of level 6 goes straight on to the next step.
constexpr DialogueLine kEnd6[] = {{L::None, S::Skip}};

// Indexed by level - 1. Each step count is the last step number plus one: level 4 ends at step 16,
// hence 17, and level 6 at 10, hence 11. The spans point into the tables above, which last as long
// as the program.
constexpr std::array<LevelScript, 6> kScripts{{
    {kLevel1, 16, kCarriers1, {kOpen1, kMid, kEnd1}, "DRN_1.png", false},
    {kLevel2, 16, kCarriers2, {kOpen2, kMid, kEnd2}, "DRN_2.png", false},
    {kLevel3, 16, kCarriers3, {kOpen3, kMid, kEnd3}, "DRN_3.png", true},
    {kLevel4, 17, kCarriers4, {kOpen4, kMid, kEnd4}, "DRN_4.png", false},
    {kLevel5, 23, kCarriers5, {kOpen5, kMid, kEnd5}, "DRN_5.png", false},
    {kLevel6, 11, kCarriers6, {kOpen6, kMid, kEnd6}, "DRN_5.png", false},
}};

// Each marker reads x, kind, speed, delay.
constexpr HintMarker kHint0[] = {{100, 1, -18, 0}, {170, 1, -18, 0}, {310, 1, -18, 0}, {380, 1, -18, 0}};
constexpr HintMarker kHint1[] = {{170, 1, -18, 0}, {240, 1, -18, 0}, {310, 1, -18, 0}};
constexpr HintMarker kHint2[] = {{100, 1, -21, 0}, {240, 1, -21, 0}, {380, 1, -21, 0}};
// The outer pair is both later and slower than the inner one: delay 0.625 at speed -16 against
// 0.28 at -18.
constexpr HintMarker kHint3[] = {{100, 1, -16, 0.625f}, {170, 1, -18, 0.28f}, {310, 1, -18, 0.28f}, {380, 1, -16, 0.625f}};
// The two markers at x 240 differ in delay alone, so the second follows the first down the same
// column.
constexpr HintMarker kHint4[] = {{100, 1, -18, 0},     {170, 1, -18, 0.28f}, {240, 1, -16, 0.83f},
                                 {240, 1, -16, 1.14f}, {310, 1, -18, 0.28f}, {380, 1, -18, 0}};
// The middle marker is kind 0 between two of kind 1; kHint7 has the same places, speeds and delays
// with the kinds exchanged.
constexpr HintMarker kHint5[] = {{140, 1, -18, 0.28f}, {240, 0, -18, 0}, {340, 1, -18, 0.28f}};
constexpr HintMarker kHint6[] = {
    {100, 1, -15, 0.67f}, {170, 1, -15, 0.33f}, {240, 0, -15, 0}, {310, 1, -15, 0.33f}, {380, 1, -15, 0.67f}};
constexpr HintMarker kHint7[] = {{140, 0, -18, 0.28f}, {240, 1, -18, 0}, {340, 0, -18, 0.28f}};
constexpr HintMarker kHint8[] = {{100, 1, -18, 0},    {170, 1, -18, 0.28f}, {240, 1, -18, 1},
                                 {240, 1, -18, 1.4f}, {310, 1, -18, 0.28f}, {380, 1, -18, 0}};

constexpr int kLaser0[] = {120, 240, 360};
constexpr int kLaser1[] = {180, 300};
constexpr int kLaser2[] = {60, 180, 300, 420};
constexpr int kLaser3[] = {90, 185, 280, 375};
// kLaser3 moved 30 to the right: 90 becomes 120 and 375 becomes 405.
constexpr int kLaser4[] = {120, 215, 310, 405};
constexpr int kLaser5[] = {90, 150, 210, 270, 330, 390};
constexpr int kLaser6[] = {120, 180, 240, 300, 360};

} // namespace

// The index is the wave number. The header fixes the size at 9, so a shorter list would still
// compile and leave empty waves at the end.
const std::array<std::span<const HintMarker>, 9> kHintMissileWaves{kHint0, kHint1, kHint2, kHint3, kHint4,
                                                                   kHint5, kHint6, kHint7, kHint8};

const std::array<std::span<const int>, 7> kLaserWaves{kLaser0, kLaser1, kLaser2, kLaser3, kLaser4, kLaser5, kLaser6};

std::span<const int> laserWave(int wave) {
    if (wave < 0 || wave >= kLaserWaveCount) return {};
    // The second half mirrors the first: wave 7 gives 14 - 1 - 7 = 6 and wave 13 gives 0, so
    // pattern 6 comes twice in a row.
    return kLaserWaves[size_t(wave < 7 ? wave : kLaserWaveCount - 1 - wave)];
}

// Waves 0, 1, 3 and 4 are diagonal zigzags of twelve, 50 points apart, each 0.3 s after the one
// before; waves 2 and 5 are six rows of two, a row every 0.3 s; waves 6 to 8 repeat 0 to 2.
std::array<AirdropDrop, 12> airdropWave(int wave) {
    std::array<AirdropDrop, 12> drops{};
    const int pattern = wave % 6;
    if (pattern == 2 || pattern == 5) {
        for (int r = 0; r < 6; ++r) {
            const float y = pattern == 2 ? float(697 - 119 * r) : float(221 + 119 * r);
            const float delay = 0.3f * float(r + 1);
            // The two columns move towards each other and cross, the x of a row always adding up
            // to 480: 61 and 419 in row 0, 416 and 64 in row 5.
            drops[size_t(2 * r)] = {{float(61 + 71 * r), y}, delay};
            drops[size_t(2 * r + 1)] = {{float(419 - 71 * r), y}, delay};
        }
        return drops;
    }
    // The zigzag: x goes out 50 a drop for five drops, then back; wave 0/3 start at 161 going
    // right, 1/4 at 319 going left; 0/1 fall from y 647, 3/4 climb from y 247.
    const bool right = pattern == 0 || pattern == 3;
    const bool climbs = pattern >= 3;
    for (int k = 0; k < 12; ++k) {
        // `out` rises to 5 at k = 5 and falls again, reaching -1 at k = 11, so the last drop lies
        // 50 beyond the starting x: 111 for a start at 161, 369 for one at 319.
        const int out = k <= 5 ? k : 10 - k;
        const float x = float(right ? 161 + 50 * out : 319 - 50 * out);
        // Over twelve drops y climbs from 247 to 797 or falls from 647 to 97.
        const float y = float(climbs ? 247 + 50 * k : 647 - 50 * k);
        drops[size_t(k)] = {{x, y}, 0.3f * float(k + 1)};
    }
    return drops;
}

const LevelScript* levelScript(int level) {
    // Checked before the subtraction below, where level 0 would turn into a huge index.
    if (level < 1 || level > 6) return nullptr;
    return &kScripts[size_t(level - 1)];
}

const CarrierRun* carrierRunOf(const LevelScript& script, int carriersLeft) {
    for (const CarrierRun& run : script.carriers) {
        // The result points into the static tables, not into `script`, so it stays valid after the
        // argument is gone.
        if (run.carriersLeft == carriersLeft) return &run;
    }
    return nullptr;
}
