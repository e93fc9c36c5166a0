// A horizontal progress bar: shows the part of its picture that the percentage says, growing from
// the left or from the right edge.
#pragma once

#include "ui/Widget.h"
#include "ui/WidgetPicture.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    /// Left: the bar is anchored at the left edge and grows rightwards; Right: the other way.
    enum class Direction { Left, Right };

    /// A bar without a picture at 100 %, handed to the release pool.
    static LoadingBar* create();
    /// A bar of picture `name` at `percent`, handed to the release pool.
    static LoadingBar* create(const std::string& name, float percent = 100, TextureType type = TextureType::File);
    bool init() override;

    /// Uses `name` as the bar's picture; false when it is missing (then nothing is drawn).
    bool loadTexture(const std::string& name, TextureType type = TextureType::File);
    const WidgetPicture& getPicture() const { return picture_; }
    /// 0 to 100, clamped; how much of the width is shown.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "LoadingBar"; }

protected:
    LoadingBar() = default;
    Size mainPictureSize() const override { return picture_.getSize(); }

private:
    WidgetPicture picture_;
    float percent_ = 100;
    Direction direction_ = Direction::Left;
};

} // namespace engine::ui
