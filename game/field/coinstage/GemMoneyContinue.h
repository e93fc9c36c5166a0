// The coin stage's streak badge: "x" and the number of gems caught in a row (1 to 7), hidden until
// the first catch and whenever the streak breaks.
#pragma once

#include "base/WeakPtr.h"
#include "scene/Sprite.h"

class MainScene;

class GemMoneyContinue : public engine::Sprite {
public:
    /// The badge, on `scene` at (395, 325), hidden; it becomes the scene's moneyContinueBadge.
    static GemMoneyContinue* create(MainScene* scene);
    using Sprite::init;
    bool init() override;
    /// One more gem in a row: the number shows the new streak.
    void numAdd();
    /// The streak broke: back to 0, hidden.
    void resetStreak();
    const char* className() const override { return "GemMoneyContinue"; }

    static constexpr int kZOrder = 8002;
    static constexpr int kMaxShown = 7;

    MainScene* scene = nullptr;
    engine::Sprite* numberSprite = nullptr;
    int streak = 0;

private:
    explicit GemMoneyContinue(MainScene* owner) : scene(owner) {}
};
