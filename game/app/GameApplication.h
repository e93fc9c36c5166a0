// The game's application object: launch, background and foreground.
#pragma once

#include "platform/Application.h"

#include <functional>

namespace engine {
class Scene;
}

class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    /// Starts at the scene `first` makes instead of the splash (--scene, --level, tests).
    explicit GameApplication(std::function<engine::Scene*()> first) : firstScene_(std::move(first)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::function<engine::Scene*()> firstScene_;
};
