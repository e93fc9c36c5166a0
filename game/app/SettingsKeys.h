// Every key of the saved settings with its type, first-start value and the range the game gives
// it, in first-start order. Every read and write of the store goes through this table: a stored
// integer outside its key's range (a store edited by hand, from another version, or damaged) is
// reported once, naming the key and the value, and read as the nearest valid value or the
// default, whichever is safe for what the key means. So no stored value can push the battle's
// arithmetic (5 × "hudunLevel", 30 × "bishaLevel", coins + gems) out of range.
#pragma once

#include <array>
#include <climits>
#include <string_view>

namespace engine {
class SettingsStore;
}

/// What a stored integer outside its range reads as.
enum class OutOfRange {
    Nearest, ///< the nearest valid value (counts and upgrade levels: nothing owned is lost)
    Default, ///< the key's default (indices and dates: a wrong one names nothing)
};

struct SettingsKey {
    const char* name;
    bool isBool;
    /// Written on the first start (in table order) with `firstStartValue`.
    bool firstStart;
    /// The first-start value; also what an index out of range reads as.
    int firstStartValue;
    /// Integers: the valid range, both ends included.
    int min = 0, max = 1;
    OutOfRange outOfRange = OutOfRange::Nearest;
};

/// The keys by name in the code; each value is the key's row in kSettingsKeys.
enum class IntSetting {
    money = 0,
    life = 1,
    selectPassIndex = 2,
    nextPassIndex = 3,
    daZhaoNum = 4,
    hudunNum = 5,
    weiliLevel = 6,
    hudunLevel = 7,
    baozouLevel = 8,
    bishaLevel = 9,
    diaolvLevel = 10,
    animalInt = 11,
    bearIndex = 12,
    continueDays = 20, ///< "continue"
    musicVolumeCut = 21,
    effectVolumeCut = 22,
    day = 23,
    month = 24,
    year = 25,
};
enum class BoolSetting { isGuideing = 13, sound = 14, bgm = 15, isInset = 16, isInit = 17, isGuide = 18, isMainScene = 19 };

/// The most coins, bombs, shields and lives the game keeps: far beyond what play reaches, far
/// below where adding a reward could overflow.
inline constexpr int kMaxMoney = 99'999'999;
inline constexpr int kMaxStock = 9'999;

/// All keys the game reads or writes. The first-start ones come in the order they are written;
/// "isInit" is written after the others but one ("isGuide"), as the stored files expect. The upgrade
/// levels end at the shop's maximum levels {9, 5, 5, 5, 5}.
inline constexpr std::array<SettingsKey, 26> kSettingsKeys{{
    {"money", false, true, 0, 0, kMaxMoney},
    {"life", false, true, 2, 1, kMaxStock}, // the game never saves fewer than one
    {"selectPassIndex", false, true, 1, 1, 6, OutOfRange::Default},
    {"nextPassIndex", false, true, 1, 1, 6},
    {"daZhaoNum", false, true, 1, 0, kMaxStock},
    {"hudunNum", false, true, 1, 0, kMaxStock},
    {"weiliLevel", false, true, 0, 0, 9},
    {"hudunLevel", false, true, 0, 0, 5},
    {"baozouLevel", false, true, 0, 0, 5},
    {"bishaLevel", false, true, 0, 0, 5},
    {"diaolvLevel", false, true, 0, 0, 5},
    {"animalInt", false, true, 0, 0, INT_MAX},
    {"bearIndex", false, true, 1, 1, 4, OutOfRange::Default},
    {"isGuideing", true, true, 0},
    {"sound", true, true, 1},
    {"bgm", true, true, 1},
    {"isInset", true, true, 0},
    {"isInit", true, true, 1},
    {"isGuide", true, true, 0},
    {"isMainScene", true, false, 0},
    {"continue", false, false, 0, 0, 7},
    // Desktop: how far the music and the effects are turned down, 0 (full volume, also while
    // never written) to 100 (silent).
    {"musicVolumeCut", false, false, 0, 0, 100},
    {"effectVolumeCut", false, false, 0, 0, 100},
    {"day", false, false, 0, 0, 31, OutOfRange::Default},
    {"month", false, false, 0, 0, 12, OutOfRange::Default},
    {"year", false, false, 0, 0, 9999, OutOfRange::Default},
}};

/// The row of `key`.
constexpr const SettingsKey& settingsKey(IntSetting key) {
    return kSettingsKeys[size_t(key)];
}
constexpr const SettingsKey& settingsKey(BoolSetting key) {
    return kSettingsKeys[size_t(key)];
}
/// The row named `name`, or null for a key the game does not know.
const SettingsKey* findSettingsKey(std::string_view name);

/// The value of `key` in the game's store as the game uses it (a bool as 0 or 1): within its
/// range, a value outside it reported once (naming the key and the value) and replaced as the key
/// says. A key never written reads false, or 0 when 0 is in its range (else as a value out of
/// range would, without the report).
int readSetting(const SettingsKey& key);
/// Stores `value` (an integer clamped into the key's range) and commits.
void writeSetting(const SettingsKey& key, int value);

inline int getSetting(IntSetting key) {
    return readSetting(settingsKey(key));
}
inline bool getSetting(BoolSetting key) {
    return readSetting(settingsKey(key)) != 0;
}
inline void setSetting(IntSetting key, int value) {
    writeSetting(settingsKey(key), value);
}
inline void setSetting(BoolSetting key, bool value) {
    writeSetting(settingsKey(key), value ? 1 : 0);
}

/// A battle that must save nothing (practice, a replay played back): while the sandbox is open,
/// writes of the game's keys stay in memory and reads see them; closing it forgets them, so the
/// saved coins, unlocks, lives, bombs and shields are as they were. The sound and volume keys and
/// the practice records still reach the store: they are the player's, not the battle's.
void openSettingsSandbox();
/// Whether key `name` is one of those the sandbox lets through.
bool isPlayersSetting(std::string_view name);
void closeSettingsSandbox();
bool settingsSandboxed();

/// The best result of practice runs of `level` from `step`: 0 never played, else 1 + the
/// furthest step reached (the level's step count + 1 when it was won). Stored as the key
/// "practiceBest<level>_<step>", read and written through the same range check as every key.
constexpr int kPracticeMaxSteps = 30;
int practiceBest(int level, int step);
/// Raises the record to `result` when it is better; false when it was not.
bool recordPracticeResult(int level, int step, int result);

/// On a fresh store ("isInit" false) writes every first-start value in order; on every start
/// writes "isMainScene" = false.
void writeStartSettings(engine::SettingsStore& store);

/// Saves the volumes given on the command line (--music-volume N as "musicVolumeCut" 100 - N,
/// and so on), then sets the audio engine's music and effect volume from the two keys (a value
/// out of range is clamped).
void applyVolumeSettings();
