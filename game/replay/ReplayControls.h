// The strip over a replay being played back: what plays, how far it is and at which speed, and
// the buttons "Pause" (or "Play"), "1x", "2x", "4x" and "Leave". The player's touches reach it
// through ReplayPlayer (the battle under it only gets the recorded input).
#pragma once

#include "scene/Layer.h"

#include <array>

namespace engine {
class Label;
namespace ui {
class Button;
}
} // namespace engine

class ReplayControls : public engine::Layer {
public:
    /// Adds the strip to `parent` (the battle's scene) above everything.
    static ReplayControls* create(engine::Node* parent);
    bool init() override;
    const char* className() const override { return "ReplayControls"; }

    /// Shows the playback's state.
    void refresh();
    /// A touch of the player ended at `at`: presses the button under it.
    void touchAt(engine::Vec2 at);

private:
    ReplayControls() = default;
    engine::Label* status_ = nullptr;
    engine::ui::Button* pause_ = nullptr;
    std::array<engine::ui::Button*, 5> buttons_{};
};
