// The daily reward panel over the level map: once per calendar day, after the tutorial, it offers
// the next rung of the seven-day ladder (taking it on consecutive days climbs the ladder, a missed
// day starts it again at day 1, after day 7 every day gives day 7's reward). While it is open the
// map's buttons take no touches. The ladder lives in the settings store only.
#pragma once

#include "base/WeakPtr.h"
#include "menus/DailyLadder.h"
#include "scene/Layer.h"

#include <array>

namespace engine {
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

class DumpValue;
class SeclectPassScene;

class ReceivingDaily : public engine::Layer {
public:
    /// The claim button's widget name (scripts tap it).
    static constexpr const char* kClaimButton = "Button_lingqu";
    /// The name the highlight's frame animation is kept under in the animation cache.
    static constexpr const char* kHighlightAnimation = "bear_bullet_1Animation3";

    /// A panel for `map` (which adds it at z-order 1000), registered as the shown daily layer.
    static ReceivingDaily* create(SeclectPassScene* map);
    /// The date check, and the panel when today's reward is offered.
    bool init() override;
    const char* className() const override { return "ReceivingDaily"; }

    /// The claim button.
    void OnLingQu(engine::Ref* sender);
    /// Grants the rung, saves the ladder and the date, and closes.
    void getCallback();
    /// Closes without a reward: the map's buttons take touches again, the panel hides.
    void delete_MeiRiLayer();

    /// The rung the highlight marks (1..7).
    int dayIndex() const { return dayIndex_; }
    /// True while the panel is shown and the claim button takes touches.
    bool claimable() const;
    /// True once this panel's reward was taken.
    bool claimed() const { return claimed_; }
    /// The day pictures, day 1 first (null when today's reward is not offered).
    engine::Sprite* dayPicture(int day) const { return days_[size_t(day - 1)]; }
    engine::Sprite* highlight() const { return highlight_; }
    engine::ui::Button* claimButton() const { return claimButton_; }

    /// The panel's state for the state dump.
    void dumpFields(DumpValue& out) const;

private:
    explicit ReceivingDaily(SeclectPassScene* map);
    void buildPanel();
    void close();

    engine::WeakPtr<SeclectPassScene> map_;
    std::array<engine::Sprite*, DailyLadder::kDays> days_{};
    engine::Sprite* highlight_ = nullptr;
    engine::ui::Button* claimButton_ = nullptr;
    int dayIndex_ = 1;
    bool offered_ = false;
    bool claimed_ = false;
};
