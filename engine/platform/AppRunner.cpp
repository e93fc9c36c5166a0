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
    if (!gView && gBackend) gView = gBackend->createView(title);
    return gView;
}

long AppRunner::run(Application& app, Backend& backend, long maxFrames, const std::function<bool()>& stop) {
    gBackend = &backend;
    Director& director = Director::instance();
    long frames = 0;
    if (app.applicationDidFinishLaunching()) {
        while (!director.hasEnded() && (maxFrames < 0 || frames < maxFrames)) {
            if (!backend.pumpEvents()) break;
            if (stop && stop()) break;
            // Fast playback steps several logic frames per shown one.
            for (int n = director.getSpeed(); n > 0 && !director.hasEnded(); --n) director.mainLoop();
            ++frames;
            if (backend.wantsFrames()) {
                // An unchanged frame is neither drawn nor presented: an idle screen costs nothing.
                if (director.takeFrameChanged() || backend.needsRedraw()) {
                    director.render(backend.renderer());
                    backend.present();
                } else {
                    backend.keepFrame();
                }
            }
        }
    }
    gBackend = nullptr;
    gView = nullptr;
    return frames;
}

} // namespace engine
