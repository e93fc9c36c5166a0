// The run loop shared by every backend: launch the application, then frame after frame pump
// events, step the director and draw when the backend wants frames.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Application;
class Backend;
class View;

class AppRunner {
public:
    /// The view the application's launch hook finds (null until the runner or the game makes one).
    static View* view();
    /// The backend running now, or null outside run().
    static Backend* backend();
    /// Creates the view through the running backend.
    static View* createView(const char* title);

    /// Runs `app` on `backend` until the director ends, the window closes, `maxFrames` frames ran
    /// (-1: no limit) or `stop` returns true. Returns the number of frames run.
    static long run(Application& app, Backend& backend, long maxFrames, const std::function<bool()>& stop = {});

    // The same run a frame at a time, for a host that calls back every frame (the browser).
    /// Makes `backend` the running one and launches `app`; false when the launch failed.
    static bool begin(Application& app, Backend& backend);
    /// One frame: events, one logic step, drawing. False (nothing done) once the director ended,
    /// the window closed or `stop` returned true.
    static bool frame(const std::function<bool()>& stop = {});
    /// Forgets the backend and the view.
    static void end();
};

} // namespace engine
