// The root of a tree that the director runs; as big as the design area.
#pragma once

#include "scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    /// A new scene handed to the release pool.
    static Scene* create();
    bool init() override;
    /// True for transition scenes, which hold two scenes while they run.
    virtual bool isTransition() const { return false; }
    const char* className() const override { return "Scene"; }

protected:
    Scene() = default;
};

} // namespace engine
