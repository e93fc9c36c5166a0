// View and Application.
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/View.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Not an owner: the constructor sets it and the same object's destructor clears it, so instance()
// is null outside that lifetime.
Application* gApplication = nullptr;
}

Application::Application() {
    if (gApplication) logError("a second Application object was created; the first one stays in charge");
    else gApplication = this;
}

// Destroying a second object must not unregister the first.
Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::instance() { return gApplication; }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

// For a 1000x1000 frame and a 480x800 design, fit is min(2.083, 1.25): Letterbox gives 600x1000 at
// x 200, Integer gives 480x800 at (260, 100).
Viewport View::placeDesign(Size frame, Size design, WindowScaling scaling) {
    const int fw = int(std::lround(frame.width)), fh = int(std::lround(frame.height));
    if (fw <= 0 || fh <= 0 || design.width <= 0 || design.height <= 0 || scaling == WindowScaling::Stretch) return {0, 0, fw, fh};
    double fit = std::min(double(fw) / design.width, double(fh) / design.height);
    // The small addend rescues a ratio rounded just below a whole number. Below 1, floor would
    // give 0.
    if (scaling == WindowScaling::Integer && fit >= 1) fit = std::floor(fit + 1e-9);
    int w = std::clamp(int(std::lround(design.width * fit)), 1, fw), h = std::clamp(int(std::lround(design.height * fit)), 1, fh);
    return {(fw - w) / 2, (fh - h) / 2, w, h};
}

// Flips y: the viewport's bottom edge becomes 0.
Vec2 View::frameToDesign(Vec2 pixel) const {
    Viewport v = viewport();
    float sx = v.width > 0 ? design_.width / float(v.width) : 1;
    float sy = v.height > 0 ? design_.height / float(v.height) : 1;
    return {(pixel.x - float(v.x)) * sx, (float(v.y + v.height) - pixel.y) * sy};
}

} // namespace engine
