// Stands in for a scene that is not built yet: it names the scene and offers the ways on that
// the real scene will have (labelled buttons), with the Back key taking the last of them.
#pragma once

#include "scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class PlaceholderScene : public engine::Layer {
public:
    /// A scene holding the placeholder for the scene called `name` (`argument`: the loading target).
    static engine::Scene* scene(const std::string& name, int argument);

    struct Exit {
        std::string label;
        std::function<void()> go;
    };
    /// The buttons shown, top to bottom.
    const std::vector<Exit>& exits() const { return exits_; }
    const std::string& sceneName() const { return name_; }
    const char* className() const override { return "PlaceholderScene"; }

private:
    bool initFor(const std::string& name, int argument);
    void addButton(const Exit& exit, float y);

    std::string name_;
    std::vector<Exit> exits_;
};
