// The headless demo: the splash, the first loading pass, then a battle of a chosen level with the
// character steered in a weaving pattern through the real touch input. One progress line per
// second of game time and a screenshot every five seconds; it ends after a fixed time.
#pragma once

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

    int level_;
    int character_;
    std::string shotDir_;
    uint64_t frames_;
    bool battleAsked_ = false;
    bool touching_ = false;
    int shots_ = 0;
};
