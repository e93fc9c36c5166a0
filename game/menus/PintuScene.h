// The picture collection, opened from character selection: a puzzle picture whose pieces light up
// by the saved progress "animalInt" (the others stay dark and carry a lock), the coins, a light
// turning behind a treasure box, and a coming-soon notice. Back returns to character selection.
#pragma once

#include "input/KeyCode.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

#include <vector>

namespace engine {
class Event;
class Scene;
} // namespace engine

class DumpValue;

class PintuScene : public engine::Layer {
public:
    /// The puzzle pieces' tags in the layout ("Panel_169"'s children).
    static constexpr int kFirstPiece = 0, kLastPiece = 11;
    /// The lock badge over each dark piece, named by the piece's tag.
    static constexpr const char* kLockBadge = "lock%d";

    /// A scene holding a new collection.
    static engine::Scene* scene();
    bool init() override;
    void onExit() override;
    const char* className() const override { return "PintuScene"; }

    void buttonBackCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonBoxCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onKeyReleased(engine::KeyCode code, engine::Event* event);

    /// The pieces "animalInt" lights, in the order its digits name them: while the value exceeds
    /// 10 its last digit names a piece and is dropped; what remains (1..10) names the last one.
    /// 0 lights none.
    static std::vector<int> piecesOf(int animalInt);
    /// The piece with tag `tag`, or null.
    engine::ui::Widget* piece(int tag) const;
    /// The lock badge over piece `tag`, or null.
    engine::ui::Widget* lockBadge(int tag) const;
    bool isUnlocked(int tag) const;
    engine::ui::Widget* layout() const { return layout_; }

    /// The collection's state for the state dump.
    void dumpFields(DumpValue& out) const;

private:
    PintuScene() = default;
    void unlock(int tag);
    void goBack();

    engine::ui::Widget* layout_ = nullptr;
    engine::ui::Widget* puzzle_ = nullptr;
    std::vector<int> unlocked_;
    bool leaving_ = false;
};
