// The headless demo: the splash, the first loading pass, then a battle of a chosen level with the
// character steered in a weaving pattern through the real touch input, pressing the rage, bomb
// and shield buttons now and then as a player would. One progress line per second of game time
// and a screenshot every five seconds; it ends after a fixed time.
#pragma once

#include "base/Vec2.h"

#include <cstdint>
#include <string>

class Demo {
public:
    /// `level` 1-6, `character` 1-4; screenshots go to `shotDir` (created; "" for none).
    Demo(int level, int character, std::string shotDir, uint64_t frames);

    /// Installs the demo's per-frame driver on the director.
    void start();
    /// Frames the demo runs.
    uint64_t frames() const { return frames_; }

private:
    void onFrame();
    void steer(uint64_t frame);
    /// Lifts the steering finger and taps the HUD button `name`; true when it found the button.
    bool press(const char* name);

    int level_;
    int character_;
    std::string shotDir_;
    uint64_t frames_;
    bool battleAsked_ = false;
    bool touching_ = false;
    engine::Vec2 finger_;
    uint64_t battleStart_ = 0;
    /// A tap in progress: the finger goes up on the next frame.
    bool tapping_ = false;
    int shots_ = 0;
};
