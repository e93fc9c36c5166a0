// The kinds of movement events an armature animation reports.
#pragma once

namespace engine {

enum class MovementEventType {
    /// A movement started (sent inside play()).
    Start,
    /// A movement played once reached its last frame; it stays there.
    Complete,
    /// A looping movement finished a pass and goes on with the next.
    LoopComplete,
};

} // namespace engine
