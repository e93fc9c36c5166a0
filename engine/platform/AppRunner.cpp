/*
 * Drives the game loop: run launches the application with begin, repeats frame until it returns
 * false or the limit is reached, then calls end. The backend and view are plain pointers shared by
 * these steps; end drops them without deleting them.
 */
#include "platform/AppRunner.h"

#include "director/Director.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/View.h"

namespace engine {
namespace {
Backend* gBackend = nullptr;
View* gView = nullptr;
} // namespace

View* AppRunner::view() { return gView; }

Backend* AppRunner::backend() { return gBackend; }

View* AppRunner::createView(const char* title) {
    // Works only after begin has set the backend; once a view exists, later calls return it and
    // ignore the title.
    if (!gView && gBackend) gView = gBackend->createView(title);
    return gView;
}

bool AppRunner::begin(Application& app, Backend& backend) {
    // Set before the launch, so that the launch hook can already call createView.
    gBackend = &backend;
    return app.applicationDidFinishLaunching();
}

bool AppRunner::frame(const std::function<bool()>& stop) {
    Director& director = Director::instance();
    if (director.hasEnded() || !gBackend) return false;
    Backend& backend = *gBackend;
    if (!backend.pumpEvents()) return false;
    // Asked after the events are pumped, so stop sees their effect.
    if (stop && stop()) return false;
    // Fast playback steps several logic frames per shown one.
    for (int n = director.getSpeed(); n > 0 && !director.hasEnded(); --n) director.mainLoop();
    if (backend.wantsFrames()) {
        // An unchanged frame is neither drawn nor presented: an idle screen costs nothing.
        if (director.takeFrameChanged() || backend.needsRedraw()) {
            director.render(backend.renderer());
            backend.present();
        } else {
            backend.keepFrame();
        }
    }
    return true;
}

void AppRunner::end() {
    gBackend = nullptr;
    gView = nullptr;
}

long AppRunner::run(Application& app, Backend& backend, long maxFrames, const std::function<bool()>& stop) {
    long frames = 0;
    if (begin(app, backend)) {
        while ((maxFrames < 0 || frames < maxFrames) && frame(stop)) ++frames;
    }
    // Also reached when the launch fails, in which case the result is 0.
    end();
    return frames;
}

} // namespace engine
