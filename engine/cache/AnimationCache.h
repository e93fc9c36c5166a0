// Frame animations by name.
#pragma once

#include "base/RefPtr.h"
#include "cache/Animation.h"

#include <map>
#include <string>

namespace engine {

class AnimationCache {
public:
    /// The process-wide cache.
    static AnimationCache& shared();

    /// Registers (retains) `animation` under `name`, replacing an earlier one.
    void addAnimation(Animation* animation, const std::string& name) { animations_[name] = animation; }
    /// The animation, or null (reported once).
    Animation* getAnimation(const std::string& name);
    void removeAnimation(const std::string& name) { animations_.erase(name); }
    void removeAll() { animations_.clear(); }

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

} // namespace engine
