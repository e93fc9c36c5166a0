// The movements of one armature, in file order (the order playWithIndex counts in).
#pragma once

#include "armature/MovementData.h"

#include <string>
#include <vector>

namespace engine {

struct AnimationData {
    /// The armature's name.
    std::string name;
    std::vector<MovementData> movements;

    /// Index of the movement called `movementName`, or -1.
    int getMovementIndex(const std::string& movementName) const {
        for (size_t i = 0; i < movements.size(); ++i) {
            if (movements[i].name == movementName) return static_cast<int>(i);
        }
        return -1;
    }
    /// The movement called `movementName`, or null.
    const MovementData* getMovement(const std::string& movementName) const {
        int i = getMovementIndex(movementName);
        return i < 0 ? nullptr : &movements[static_cast<size_t>(i)];
    }
    int getMovementCount() const { return static_cast<int>(movements.size()); }
};

} // namespace engine
