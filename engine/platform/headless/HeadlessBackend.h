// The backend with no window: frames are stepped as fast as possible; drawing happens only when
// a renderer that keeps pixels is given (screenshots), else not at all.
#pragma once

#include "platform/Backend.h"
#include "platform/View.h"
#include "render/Renderer.h"

#include <functional>
#include <memory>

namespace engine {

class HeadlessBackend : public Backend {
public:
    /// `offscreen` (may be null) draws frames for screenshots.
    explicit HeadlessBackend(std::unique_ptr<Renderer> offscreen = nullptr);
    ~HeadlessBackend() override;

    const char* name() const override { return "headless"; }
    View* createView(const std::string& title) override;
    Renderer& renderer() override { return offscreen_ ? *offscreen_ : null_; }
    bool pumpEvents() override;
    void present() override {}
    /// Drawing only when asked for (setDrawFrames, or the developer overlay is shown: it is then
    /// drawn every frame as in the window) and a renderer keeps pixels.
    bool wantsFrames() const override;
    bool saveScreenshot(const std::string& path) override;

    void setDrawFrames(bool on) { drawFrames_ = on; }
    bool hasOffscreenRenderer() const { return offscreen_ != nullptr; }
    /// Called once per frame before stepping (scripted input comes in here).
    void setEventSource(std::function<bool()> source) { source_ = std::move(source); }

private:
    Renderer null_;
    std::unique_ptr<Renderer> offscreen_;
    std::unique_ptr<View> view_;
    std::function<bool()> source_;
    bool drawFrames_ = false;
};

} // namespace engine
