#include "app/SettingsKeys.h"

#include "audio/AudioEngine.h"
#include "platform/RunOptions.h"
#include "settings/SettingsStore.h"

#include <algorithm>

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

void applyVolumeSettings(engine::SettingsStore& store) {
    const engine::RunOptions& options = engine::RunOptions::current();
    if (options.musicVolume >= 0) store.setInt("musicVolumeCut", 100 - options.musicVolume);
    if (options.effectVolume >= 0) store.setInt("effectVolumeCut", 100 - options.effectVolume);
    auto volume = [&](const char* key) { return float(100 - std::clamp(store.getInt(key), 0, 100)) / 100.0f; };
    engine::AudioEngine::shared().setVolumes(volume("musicVolumeCut"), volume("effectVolumeCut"));
}
