/*
 * Turns a plan word into five upgrade levels and stores them in the settings a battle reads. The
 * three tables share one index, the shop's order, so entry k of each must mean the same attribute.
 * parse and name convert between words and kinds, levels works out the numbers without writing,
 * and apply stores them with a fixed stock.
 */
#include "autoplay/UpgradePlan.h"

#include "app/MyData.h"
#include "app/SettingsKeys.h"

#include <algorithm>

namespace {

constexpr std::array<IntSetting, 5> kLevelKeys{IntSetting::weiliLevel, IntSetting::hudunLevel, IntSetting::baozouLevel,
                                               IntSetting::bishaLevel, IntSetting::diaolvLevel};
constexpr std::array<int, 5> kMaxLevels{9, 5, 5, 5, 5};
// The recommendation table's element for each attribute in the shop's order (the level map's
// pairing: 0 fire power, 1 rage, 2 shield, 3 special kill; it recommends nothing for drop rate).
constexpr std::array<int, 5> kRecommendationRow{0, 2, 1, 3, -1};

} // namespace

// Compares against name(), so the match is exact and case-sensitive. A new kind must be added to
// this list as well as to name(), or its word yields nullopt.
std::optional<UpgradePlan::Kind> UpgradePlan::parse(const std::string& word) {
    for (Kind kind : {Kind::Saved, Kind::None, Kind::Recommended, Kind::Max}) {
        if (word == name(kind)) return kind;
    }
    return std::nullopt;
}

const char* UpgradePlan::name(Kind kind) {
    switch (kind) {
    case Kind::Saved:
        return "saved";
    case Kind::None:
        return "none";
    case Kind::Recommended:
        return "recommended";
    case Kind::Max:
        return "max";
    }
    return "saved";
}

std::array<int, 5> UpgradePlan::levels(Kind kind, int level) {
    std::array<int, 5> out{};
    for (size_t k = 0; k < out.size(); ++k) {
        switch (kind) {
        case Kind::Saved:
            out[k] = getSetting(kLevelKeys[k]);
            break;
        case Kind::None:
            out[k] = 0;
            break;
        case Kind::Max:
            out[k] = kMaxLevels[k];
            break;
        case Kind::Recommended:
            // Drop rate has row -1 and keeps the 0 that out was initialised with.
            if (kRecommendationRow[k] >= 0) {
                MyData* data = MyData::sharedMyData();
                data->parse("data/ZQV_RecommendFire_Data.json");
                std::string member = std::to_string(level) + "Pass";
                // For level 3, shield (k = 1) reads member "3Pass" of row 2; a value of 7 there is
                // cut to 5, the shield's maximum.
                out[k] = std::clamp(data->getInt(unsigned(kRecommendationRow[k]), member.c_str()), 0, kMaxLevels[k]);
            }
            break;
        }
    }
    return out;
}

void UpgradePlan::apply(Kind kind, int level) {
    // Returning here also protects the player's stock, which the lines below would overwrite
    // whatever the levels.
    if (kind == Kind::Saved) return;
    std::array<int, 5> values = levels(kind, level);
    for (size_t k = 0; k < values.size(); ++k) setSetting(kLevelKeys[k], values[k]);
    setSetting(IntSetting::life, 2);
    setSetting(IntSetting::daZhaoNum, 1);
    setSetting(IntSetting::hudunNum, 1);
}
