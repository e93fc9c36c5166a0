// The regular enemy classes by name, each with the place the level script gives one enemy of it
// when it spawns it alone: for the script command `spawn` and the option --spawn, so each class
// can be watched and tested on its own.
#pragma once

#include "base/Vec2.h"

#include <string>
#include <vector>

class Enemy_AnimalArmature;
class MainScene;

class EnemyRoster {
public:
    /// One enemy of class `name` on `scene`, at spawn x and stop height `at` when given, else
    /// where the level script puts one alone; null for a name that is not a regular enemy class.
    static Enemy_AnimalArmature* create(MainScene* scene, const std::string& name, const engine::Vec2* at = nullptr);
    /// The class names, in table order.
    static std::vector<std::string> names();
    static bool knows(const std::string& name);
    /// The row of class `name`, or null.
    static const struct EnemyKind* kindOf(const std::string& name);
};
