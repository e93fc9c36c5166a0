// The upgrade levels an autoplayed battle runs with: "none" (a first start's), "recommended" (what
// the level map recommends for the level, data/ZQV_RecommendFire_Data.json) or "max" (every
// attribute at its highest level); each with a first start's stock (two lives, one bomb, one
// shield). "saved" leaves the player's own levels and stock alone.
#pragma once

#include <array>
#include <optional>
#include <string>

class UpgradePlan {
public:
    enum class Kind { Saved, None, Recommended, Max };

    /// "saved", "none", "recommended" or "max"; nullopt for another word.
    static std::optional<Kind> parse(const std::string& word);
    static const char* name(Kind kind);

    /// The levels of kind for `level` (1-6): fire power, shield, rage, special kill, drop rate
    /// (the shop's order). Saved reads the settings.
    static std::array<int, 5> levels(Kind kind, int level);
    /// Writes the levels and the stock into the settings (nothing for Saved).
    static void apply(Kind kind, int level);
};
