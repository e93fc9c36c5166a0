// A panel over the level map (the practice chooser, the kept replays): a dark backdrop that
// takes every touch, a title, a "Close" button; the map's own buttons answer again once it
// closes.
#pragma once

#include "scene/Layer.h"

#include <string>

namespace engine {
class Label;
}
class SeclectPassScene;

class MapPanel : public engine::Layer {
public:
    /// Removes the panel; the map's buttons answer again.
    void close();
    /// The message shown at the foot ("" when none).
    std::string message() const;

protected:
    explicit MapPanel(SeclectPassScene* map) : map_(map) {}
    /// The backdrop, `title`, the close button and the panel on the map; false when it cannot be.
    bool initPanel(const std::string& title, const std::string& closeName);
    /// A line of small text at the panel's foot (a message), wrapped to the width.
    void showMessage(const std::string& text);

    SeclectPassScene* map_;
    engine::Label* message_ = nullptr;
    std::string messageText_;
};
