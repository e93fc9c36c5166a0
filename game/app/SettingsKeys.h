// Every key of the saved settings, with its type and first-start value, in first-start order.
#pragma once

#include <array>

namespace engine {
class SettingsStore;
}

struct SettingsKey {
    const char* name;
    bool isBool;
    /// Written on the first start (in table order) with `firstStartValue`.
    bool firstStart;
    int firstStartValue;
};

/// All keys the game reads or writes. The first-start ones come in the order they are written;
/// "isInit" is written after the others but one ("isGuide"), as the stored files expect.
inline constexpr std::array<SettingsKey, 26> kSettingsKeys{{
    {"money", false, true, 0},
    {"life", false, true, 2},
    {"selectPassIndex", false, true, 1},
    {"nextPassIndex", false, true, 1},
    {"daZhaoNum", false, true, 1},
    {"hudunNum", false, true, 1},
    {"weiliLevel", false, true, 0},
    {"hudunLevel", false, true, 0},
    {"baozouLevel", false, true, 0},
    {"bishaLevel", false, true, 0},
    {"diaolvLevel", false, true, 0},
    {"animalInt", false, true, 0},
    {"bearIndex", false, true, 1},
    {"isGuideing", true, true, 0},
    {"sound", true, true, 1},
    {"bgm", true, true, 1},
    {"isInset", true, true, 0},
    {"isInit", true, true, 1},
    {"isGuide", true, true, 0},
    {"isMainScene", true, false, 0},
    {"continue", false, false, 0},
    // Desktop: how far the music and the effects are turned down, 0 (full volume, also while
    // never written) to 100 (silent).
    {"musicVolumeCut", false, false, 0},
    {"effectVolumeCut", false, false, 0},
    {"day", false, false, 0},
    {"month", false, false, 0},
    {"year", false, false, 0},
}};

/// On a fresh store ("isInit" false) writes every first-start value in order; on every start
/// writes "isMainScene" = false.
void writeStartSettings(engine::SettingsStore& store);

/// Saves the volumes given on the command line (--music-volume N as "musicVolumeCut" 100 - N,
/// and so on), then sets the audio engine's music and effect volume from the two keys (a value
/// out of range is clamped).
void applyVolumeSettings(engine::SettingsStore& store);
