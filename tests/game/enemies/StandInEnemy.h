// An enemy for tests of what acts on enemies (the character's homing bullets and beams): a box
// of a given size in enemyList, no armature, no attacks; it counts the damage it takes. Its
// outline is empty (nothing the scene tests hits it) unless it is made solid.
#pragma once

#include "battle/MainScene.h"
#include "enemies/Enemy_Armature.h"

namespace gametest {

class StandInEnemy : public Enemy_Armature {
public:
    /// A box of `size` at `position` with `anchor`, on `scene` at z 1500 and in its enemyList
    /// (a T, for stand-ins of stand-ins).
    template <class T = StandInEnemy>
    static T* create(MainScene* scene, engine::Vec2 position, engine::Size size, engine::Vec2 anchor = {0.5f, 0.5f}) {
        auto* enemy = new T(scene);
        enemy->init();
        enemy->autorelease();
        enemy->setContentSize(size);
        enemy->setAnchorPoint(anchor);
        enemy->setPosition(position);
        scene->addChild(enemy, 1500);
        scene->enemyList.pushBack(enemy);
        return enemy;
    }
    bool collisionWithFatalBullet(int damage) override {
        damageTaken += damage;
        return false;
    }
    void move(float) override {}
    void setState(enemy_state newState) override { state = newState; }
    std::vector<engine::Rect> getBoundingRect() override { return outline; }
    /// Sets the outline to the whole box (the stand-in then takes hits from the scene's tests).
    void makeSolid() { outline = {engine::Rect({0, 0}, getContentSize())}; }

    /// The collision rectangles in the stand-in's own space: none unless made solid.
    std::vector<engine::Rect> outline;

    using Enemy_Armature::Enemy_Armature;
};

} // namespace gametest
