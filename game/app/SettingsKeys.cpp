#include "app/SettingsKeys.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "platform/RunOptions.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// Each name in the code is the row of a key of its type.
constexpr bool typesMatch() {
    for (IntSetting key :
         {IntSetting::money, IntSetting::life, IntSetting::selectPassIndex, IntSetting::nextPassIndex, IntSetting::daZhaoNum,
          IntSetting::hudunNum, IntSetting::weiliLevel, IntSetting::hudunLevel, IntSetting::baozouLevel, IntSetting::bishaLevel,
          IntSetting::diaolvLevel, IntSetting::animalInt, IntSetting::bearIndex, IntSetting::continueDays, IntSetting::day,
          IntSetting::month, IntSetting::year, IntSetting::musicVolumeCut, IntSetting::effectVolumeCut}) {
        const SettingsKey& row = settingsKey(key);
        if (row.isBool || row.firstStartValue < row.min || row.firstStartValue > row.max) return false;
    }
    for (BoolSetting key : {BoolSetting::isGuideing, BoolSetting::sound, BoolSetting::bgm, BoolSetting::isInset,
                            BoolSetting::isInit, BoolSetting::isGuide, BoolSetting::isMainScene}) {
        if (!settingsKey(key).isBool) return false;
    }
    return true;
}
static_assert(typesMatch(), "an IntSetting or BoolSetting names a row of another type, or a default is out of range");

engine::SettingsStore& store() {
    return engine::SettingsStore::shared();
}

// Once per store, key and value, so a value read every frame is reported once.
void reportOnce(const SettingsKey& key, long long stored, int used) {
    static std::set<std::string> reported;
    std::string value = std::to_string(stored);
    if (!reported.insert(store().path() + '\n' + key.name + '\n' + value).second) return;
    engine::logWarning(std::string("settings: \"") + key.name + "\" holds " + value + ", outside " + std::to_string(key.min) +
                       ".." + std::to_string(key.max) + "; the game uses " + std::to_string(used));
}

struct Sandbox {
    bool open = false;
    std::map<std::string, int, std::less<>> values;
};

Sandbox& sandbox() {
    static Sandbox box;
    return box;
}

const int* sandboxed(std::string_view name) {
    Sandbox& box = sandbox();
    if (!box.open || isPlayersSetting(name)) return nullptr;
    auto found = box.values.find(name);
    return found == box.values.end() ? nullptr : &found->second;
}

} // namespace

bool isPlayersSetting(std::string_view name) {
    return name == "sound" || name == "bgm" || name == "musicVolumeCut" || name == "effectVolumeCut" ||
           name.starts_with("practiceBest");
}

void openSettingsSandbox() {
    sandbox().values.clear();
    sandbox().open = true;
}

void closeSettingsSandbox() {
    sandbox().values.clear();
    sandbox().open = false;
}

bool settingsSandboxed() {
    return sandbox().open;
}

const SettingsKey* findSettingsKey(std::string_view name) {
    for (const SettingsKey& key : kSettingsKeys) {
        if (name == key.name) return &key;
    }
    return nullptr;
}

int readSetting(const SettingsKey& key) {
    // A key never written reads false, or 0 where 0 is valid; elsewhere ("life", the indices) it
    // takes the same replacement as a bad value, without a report: nothing is wrong with the store.
    // A value of the wrong type (reported by the store) reads as the key's first-start value.
    if (const int* value = sandboxed(key.name)) return *value;
    bool written = store().has(key.name);
    if (key.isBool) return written && store().getBool(key.name, key.firstStartValue != 0);
    int stored = written ? store().getInt(key.name, key.firstStartValue) : 0;
    if (stored >= key.min && stored <= key.max) return stored;
    int used = key.outOfRange == OutOfRange::Default ? key.firstStartValue : std::clamp(stored, key.min, key.max);
    if (written) reportOnce(key, stored, used);
    return used;
}

void writeSetting(const SettingsKey& key, int value) {
    if (sandbox().open && !isPlayersSetting(key.name)) {
        sandbox().values[key.name] = key.isBool ? (value != 0) : std::clamp(value, key.min, key.max);
        return;
    }
    if (key.isBool) {
        store().setBool(key.name, value != 0);
    } else {
        store().setInt(key.name, std::clamp(value, key.min, key.max));
    }
}

namespace {

// One practice record's row: its name made from the level and the step, its range the step
// counts'. The name lives as long as the row is used.
struct PracticeKey {
    std::string name;
    SettingsKey row{nullptr, false, false, 0, 0, kPracticeMaxSteps + 1};
    PracticeKey(int level, int step) : name("practiceBest" + std::to_string(level) + "_" + std::to_string(step)) {
        row.name = name.c_str();
    }
};

} // namespace

int practiceBest(int level, int step) {
    return readSetting(PracticeKey(level, step).row);
}

bool recordPracticeResult(int level, int step, int result) {
    if (result <= practiceBest(level, step)) return false;
    writeSetting(PracticeKey(level, step).row, result);
    return true;
}

void writeStartSettings(engine::SettingsStore& store) {
    if (!store.getBool("isInit")) {
        for (const SettingsKey& key : kSettingsKeys) {
            if (!key.firstStart) continue;
            if (key.isBool) {
                store.setBool(key.name, key.firstStartValue != 0);
            } else {
                store.setInt(key.name, key.firstStartValue);
            }
        }
    }
    store.setBool("isMainScene", false);
}

void applyVolumeSettings() {
    const engine::RunOptions& options = engine::RunOptions::current();
    if (options.musicVolume >= 0) setSetting(IntSetting::musicVolumeCut, 100 - options.musicVolume);
    if (options.effectVolume >= 0) setSetting(IntSetting::effectVolumeCut, 100 - options.effectVolume);
    auto volume = [](IntSetting key) { return float(100 - getSetting(key)) / 100.0f; };
    engine::AudioEngine::shared().setVolumes(volume(IntSetting::musicVolumeCut), volume(IntSetting::effectVolumeCut));
}
