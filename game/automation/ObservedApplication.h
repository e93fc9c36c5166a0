// The game's application object with its background and foreground hooks reported first, so a
// recording sees them whether the window or a script sent them.
#pragma once

#include "app/GameApplication.h"

#include <functional>

class ObservedApplication : public GameApplication {
public:
    /// `observer` gets true for the background, false for the foreground (may be empty).
    ObservedApplication(std::function<engine::Scene*()> first, std::function<void(bool background)> observer)
        : GameApplication(std::move(first)), observer_(std::move(observer)) {}

    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::function<void(bool)> observer_;
};
