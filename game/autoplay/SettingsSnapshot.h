// The saved settings as they stood at one moment, put back later: an autoplayed battle (the
// attract demo, a result run on the player's own data) spends bombs, shields and lives, earns
// coins and unlocks levels; none of it is the player's, so all of it is undone.
#pragma once

#include <string>
#include <utility>
#include <vector>

class SettingsSnapshot {
public:
    /// Reads every stored key now.
    void take();
    /// Writes back every key that changed since take(); nothing when none was taken.
    void restore();
    bool taken() const { return taken_; }

private:
    std::vector<std::pair<std::string, long long>> values_;
    bool taken_ = false;
};
