// The desktop entry: parses the options, sets up files, settings, audio and the backend (a
// window when there is a display, else headless), then runs the application.
#pragma once

#include <functional>

namespace engine {

class Application;

/// Runs the program; `makeApplication` creates the game's application object once everything
/// is set up. Returns the process exit code (0 ok, 1 failure, 2 bad usage).
int runMain(int argc, char** argv, const std::function<Application*()>& makeApplication);

} // namespace engine
