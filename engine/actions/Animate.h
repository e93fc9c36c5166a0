// Plays a frame animation on a sprite.
#pragma once

#include "actions/ActionInterval.h"
#include "cache/Animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    /// Plays `animation` (retained) for its loops; its duration is frames × delay × loops.
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
    Animation* getAnimation() const { return animation_; }

private:
    Animate() = default;
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    int shownIndex_ = -1;
};

} // namespace engine
