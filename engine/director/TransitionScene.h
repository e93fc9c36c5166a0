// A scene that hands over from the running scene to another over a duration.
//
// Hooks: when the transition starts, the outgoing scene gets onExitTransitionDidStart and the
// incoming one onEnter; while it runs both are drawn and input is blocked; when it ends (frame
// ceil(60·d) after it started, by FrameClock's rule) the outgoing scene gets onExit (and cleanup), the incoming one
// onEnterTransitionDidFinish, and the incoming scene runs from the next frame.
#pragma once

#include "base/RefPtr.h"
#include "scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    enum class Kind {
        None,                  ///< the incoming scene simply appears at the end
        Fade,                  ///< through black
        FadeTilesBottomLeft,   ///< the outgoing scene's tiles vanish from the bottom-left corner
        FadeTilesTopRight,     ///< ... from the top-right corner
        ProgressOutIn,         ///< the incoming scene grows from the centre outwards
    };

    /// A transition of `kind` lasting `duration` seconds to `incoming`; handed to the release pool.
    static TransitionScene* create(Kind kind, float duration, Scene* incoming);

    bool isTransition() const override { return true; }
    Kind getKind() const { return kind_; }
    float getDuration() const { return duration_; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    /// 0 at the start, 1 at the end.
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const RenderState& parent) override;
    const char* className() const override { return "TransitionScene"; }

private:
    TransitionScene() = default;
    void tickTransition(float dt);
    void drawTiles(Renderer& renderer, const RenderState& parent, bool fromBottomLeft);

    Kind kind_ = Kind::None;
    float duration_ = 0;
    int totalFrames_ = 1;
    int elapsedFrames_ = 0;
    bool finished_ = false;
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
};

} // namespace engine
