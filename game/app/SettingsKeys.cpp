#include "app/SettingsKeys.h"

#include "settings/SettingsStore.h"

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
