// The developer overlay, drawn by the director over the finished scene (it is no node of the
// scene tree, so nothing in the game sees it):
//
//   F3  a panel: a graph of the last 120 frames' logic and drawing times (measured by
//       GameClock::steadyMicros around the logic step and the scene's drawing), and counts of
//       the running scene's nodes, the game's actors per list, the frame's draw calls and the
//       renderer's cached prepared pictures;
//   F4  every collision rectangle the game reports, outlined in its kind's colour, with a legend;
//   F5  pauses the logic: the director holds every frame (no timer, action, task or frame count
//       moves) while drawing and input go on;
//   F6  while paused, lets exactly one more frame run.
//
// The keys never reach the game's listeners nor the session recorder. This pause is the
// overlay's own: the engine's pause (Director::pause) and the game's pause screens are unrelated.
#pragma once

#include "director/DevOverlaySource.h"
#include "input/KeyCode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;
class Renderer;

class DevOverlay {
public:
    /// Frames the graph shows.
    static constexpr int kSamples = 120;

    struct Sample {
        int64_t logicMicros = 0;
        int64_t renderMicros = 0;
    };
    /// The counts of the last drawn panel.
    struct Stats {
        long long nodes = 0;
        int drawCalls = 0;
        int cachedPictures = 0;
        size_t cachedPictureBytes = 0;
        std::vector<DevOverlaySource::Count> actors;
    };

    static bool isOverlayKey(KeyCode code) {
        return code == KeyCode::F3 || code == KeyCode::F4 || code == KeyCode::F5 || code == KeyCode::F6;
    }
    /// F3 to F6 pressed: acts and returns true; false for every other key.
    bool keyPressed(KeyCode code);

    bool isStatsShown() const { return statsShown_; }
    bool isRectsShown() const { return rectsShown_; }
    /// Whether anything is drawn (the panel, the rectangles or the paused mark).
    bool isShown() const { return statsShown_ || rectsShown_ || paused_; }

    /// Pausing forgets steps not yet taken.
    void setPaused(bool on);
    bool isPaused() const { return paused_; }
    /// While paused, one more frame runs (each call one frame); ignored while running.
    void step();
    int pendingSteps() const { return steps_; }
    /// Whether the next frame would be held: paused with no step asked for.
    bool holdsNextFrame() const { return paused_ && steps_ == 0; }
    /// The director, at a frame boundary: true when the frame must not run; a step asked for is
    /// used up by the frame it lets run.
    bool holdFrame();

    /// The logic step of a frame that ran took `micros`: a new sample.
    void addLogicSample(int64_t micros);
    /// The last drawing of the scene took `micros`: kept with the newest sample.
    void setRenderTime(int64_t micros);
    /// Samples kept, and the one `age` frames back (0: the newest).
    int sampleCount() const { return count_; }
    Sample sample(int age) const;

    /// The game's counts and rectangles (kept across reset()).
    void setSource(std::unique_ptr<DevOverlaySource> source) { source_ = std::move(source); }
    const DevOverlaySource* source() const { return source_.get(); }

    /// Draws what is shown over the finished frame of `running` (may be null), `drawCalls` being
    /// the scene's own, into a design area of `width` x `height` points.
    void draw(Renderer& renderer, const Node* running, int drawCalls, float width, float height);
    const Stats& lastStats() const { return stats_; }

    /// Hidden, running, no samples.
    void reset();

private:
    void drawRects(Renderer& renderer);
    void drawPanel(Renderer& renderer, float height);

    bool statsShown_ = false;
    bool rectsShown_ = false;
    bool paused_ = false;
    int steps_ = 0;
    std::array<Sample, kSamples> samples_{};
    int newest_ = -1;
    int count_ = 0;
    std::unique_ptr<DevOverlaySource> source_;
    Stats stats_;
};

} // namespace engine
