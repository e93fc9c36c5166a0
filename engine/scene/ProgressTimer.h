// Shows a part of a sprite by percentage: a bar growing from one side, or a radial sweep.
#pragma once

#include "base/RefPtr.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// A timer over `sprite` (retained), 0 % shown; handed to the release pool.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// 0 to 100, clamped.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    /// Radial: the sweep runs counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    /// Radial: the centre of the sweep; bar: where the bar grows from (0..1 in the sprite).
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    /// Bar: how much the bar grows in x and y (1, 0) grows horizontally.
    void setBarChangeRate(const Vec2& rate) { barRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barRate_; }
    Sprite* getSprite() const { return sprite_.get(); }

    /// The shown part as a polygon in the sprite's content space (for drawing and tests).
    std::vector<Vec2> shownPolygon() const;
    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "ProgressTimer"; }

private:
    ProgressTimer() = default;
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percent_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barRate_{1, 1};
};

} // namespace engine
