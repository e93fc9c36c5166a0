// The desktop entry: parses the options, sets up files, settings, audio and the backend (a
// window when there is a display, else headless), then runs the application.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application;

/// Runs the program; `makeApplication` creates the game's application object once everything
/// is set up. Returns the process exit code (0 ok, 1 failure, 2 bad usage).
/// `checkContent` (optional) lists what is wrong with the content pack at the given root; the first
/// problem stops the start with exit code 2, as does an assets directory that is missing or empty.
int runMain(int argc, char** argv, const std::function<Application*()>& makeApplication,
            const std::function<std::vector<std::string>(const std::string& root)>& checkContent = {});

} // namespace engine
