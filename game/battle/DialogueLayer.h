// The dialogue's backdrop: it covers the battle while the opening dialogue runs, and a tap on it
// shows the next page at once.
#pragma once

#include "scene/Layer.h"

class MainScene;

class DialogueLayer : public engine::Layer {
public:
    /// A backdrop added to `scene` at z-order 10004.
    static DialogueLayer* create(MainScene* scene);
    bool init() override;
    const char* className() const override { return "DialogueLayer"; }
    /// The next page: the scene's speakTicks back to 0 and its speakFinishCallback.
    void touchCallback();

    MainScene* scene = nullptr;

protected:
    explicit DialogueLayer(MainScene* owner) : scene(owner) {}
};
