// One movement of an armature ("run", "attack", "dead"...): its length, looping, the keys of each
// bone and its frame events.
//
// Movements are authored in frames of 1/60 s. A movement of `frames` = N has authored frames
// 0 .. N; played once it ends on frame N, looped it has a period of N frames (frame N of one pass
// and frame 0 of the next coincide).
#pragma once

#include "armature/FrameData.h"
#include "armature/FrameEventData.h"

#include <string>
#include <vector>

namespace engine {

struct MovementData {
    std::string name;
    /// Length N in frames (at least 1).
    int frames = 1;
    /// True when the movement loops unless the player of it asks otherwise.
    bool loop = false;
    /// Frames over which a play() eases from the previous pose into this movement (0: cut).
    int blend = 0;
    /// Keys per bone, indexed like ArmatureData::bones; sorted by frame, strictly increasing. A bone
    /// without keys holds its rest pose.
    std::vector<std::vector<FrameData>> boneKeys;
    /// Frame events sorted by frame; events of one frame keep their authored order.
    std::vector<FrameEventData> events;
};

} // namespace engine
