/*
 * Copies the whole settings store and later writes back what differs.
 */
#include "autoplay/SettingsSnapshot.h"

#include "settings/SettingsStore.h"

void SettingsSnapshot::take() {
    values_ = engine::SettingsStore::shared().all();
    taken_ = true;
}

void SettingsSnapshot::restore() {
    if (!taken_) return;
    engine::SettingsStore& store = engine::SettingsStore::shared();
    for (const auto& [key, value] : values_) {
        // The fallback differs from the saved value, so a missing key is written too.
        if (store.getInt(key, int(value) + 1) != value) store.setInt(key, int(value));
    }
    taken_ = false;
}
