// The warning banner before a boss or a hazard phase: it holds the player's fire and the
// buttons, loops its animation six times, then hands back to the level script (addEnemy(0))
// and removes itself.
#pragma once

#include "armature/Armature.h"
#include "armature/MovementEventType.h"

#include <string>

class MainScene;

class Warning : public engine::Armature {
public:
    /// The level script's banner.
    static Warning* create(MainScene* scene);
    /// The tutorial's banner; it behaves alike.
    static Warning* create(MainScene* scene, bool tutorial);

    static constexpr int kLoops = 6;
    void animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& movementID);
    const char* className() const override { return "Warning"; }

    MainScene* scene = nullptr;
    int loopCount = 0;

private:
    explicit Warning(MainScene* owner) : scene(owner) {}
    bool initWarning();
};
