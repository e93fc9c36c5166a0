// LoadingBar: drawing the slice of its picture that the percent shows.
#include "ui/LoadingBar.h"
#include "base/Create.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Draws a horizontal slice of one picture, its width set by a clamped percentage and its starting
// edge by the direction; the widget takes the picture's size unless that is switched off.
LoadingBar* LoadingBar::create() {
    return initAndAutorelease(new LoadingBar());
}

LoadingBar* LoadingBar::create(const std::string& name, float percent, TextureType type) {
    LoadingBar* b = create();
    if (b) {
        b->loadTexture(name, type);
        b->setPercent(percent);
    }
    return b;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    setSizeFollowsPicture(true);
    return true;
}

bool LoadingBar::loadTexture(const std::string& name, TextureType type) {
    bool ok = picture_.load(name, type);
    adaptSizeToPicture();
    return ok;
}

void LoadingBar::setPercent(float percent) {
    // NaN is caught first because std::clamp would let it through.
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(Renderer& renderer, const RenderState& state) {
    float shown = percent_ / 100;
    // At 30 percent, Left shows the picture from 0 to 0.3 and Right from 0.7 to 1.
    float from = direction_ == Direction::Left ? 0 : 1 - shown;
    picture_.drawSlice(renderer, state.world, getContentSize(), Color4B(state.color, state.opacity), from, from + shown);
}

} // namespace engine::ui
