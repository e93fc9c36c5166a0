// View and Application.
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/View.h"

namespace engine {
namespace {
Application* gApplication = nullptr;
}

Application::Application() {
    if (gApplication) logError("a second Application object was created; the first one stays in charge");
    else gApplication = this;
}

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::instance() { return gApplication; }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

Vec2 View::frameToDesign(Vec2 pixel) const {
    // Exact fit: each axis is scaled on its own.
    float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
    float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
    return {pixel.x * sx, (frame_.height - pixel.y) * sy};
}

} // namespace engine
