// The headless demo: the splash, the first loading pass, then the real level script of a chosen
// level played by the autoplayer (AutoPlayer: the real touch input, dodging, shooting, collecting,
// pressing rage, bomb and shield). One progress line per second of game time and a screenshot
// every five seconds; it ends after a fixed time.
#pragma once

#include "autoplay/AutoPlayer.h"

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

    int level_;
    int character_;
    std::string shotDir_;
    uint64_t frames_;
    bool battleAsked_ = false;
    AutoPlayer player_;
    int shots_ = 0;
};
