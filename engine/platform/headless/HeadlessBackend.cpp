/*
 * Runs the game without a window: events come from an optional callback, and pixels exist only in
 * the optional off-screen renderer. Without that renderer no frames are wanted and saveScreenshot
 * fails, whatever was asked for.
 */
#include "platform/headless/HeadlessBackend.h"

#include "base/Log.h"
#include "director/Director.h"

namespace engine {

HeadlessBackend::HeadlessBackend(std::unique_ptr<Renderer> offscreen) : offscreen_(std::move(offscreen)) {}

HeadlessBackend::~HeadlessBackend() = default;

View* HeadlessBackend::createView(const std::string& title) {
    // Later calls return the same view and ignore their title.
    if (!view_) view_ = std::make_unique<View>(title, Size{480, 800});
    return view_.get();
}

bool HeadlessBackend::wantsFrames() const {
    if (!offscreen_) return false;
    return drawFrames_ || Director::instance().getDevOverlay().isShown();
}

// Without a source the answer stays true.
bool HeadlessBackend::pumpEvents() { return source_ ? source_() : true; }

bool HeadlessBackend::saveScreenshot(const std::string& path) {
    if (!offscreen_) {
        logError("screenshot " + path + ": this build has no software renderer (SDL2 development packages missing)");
        return false;
    }
    // Draw the current state now so the picture matches the frame just stepped.
    Director::instance().render(*offscreen_);
    return offscreen_->saveFramePng(path);
}

} // namespace engine
