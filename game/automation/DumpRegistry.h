// Where actor classes add their own fields to state dumps: every actor-list item and the
// player's character are written with their common fields (StateDump::addNodeFields: class,
// position, visible, rotation, scale, opacity, a player bullet's damage), then each registered
// writer adds what it knows (an enemy: state, hitPoints, damageTaken). The character's shared
// fields (lives, state, fire level, shield, ...) are always written; a writer may add a
// character's own ones, a battle writer sections of the scene's own (the field objects), a scene
// writer a menu's state. A writer checks the node's class itself (dynamic_cast) and ignores the
// others.
#pragma once

#include "automation/DumpValue.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

class DumpRegistry {
public:
    using Writer = std::function<void(const engine::Node& node, DumpValue& fields)>;

    /// Adds `writer` for the items of the battle's actor lists.
    static void addActorFields(Writer writer);
    /// Adds `writer` for the battle's main role (the player's character).
    static void addMainRoleFields(Writer writer);
    /// Adds `writer` for the running scene's layer (a menu's state: "menu" in the dump).
    static void addSceneFields(Writer writer);
    /// Adds `writer` for the battle scene itself (sections of its own beside the lists).
    /// `section` names the one field it adds, if it adds one only: a check that reads another
    /// field of the battle then skips it.
    static void addBattleFields(Writer writer, std::string section = {});
    /// Whether a writer added with this `section` writes it.
    static bool writesBattleSection(std::string_view section);

    /// Runs the registered writers on `node`.
    static void writeActor(const engine::Node& node, DumpValue& fields);
    static void writeMainRole(const engine::Node& node, DumpValue& fields);
    static void writeScene(const engine::Node& node, DumpValue& fields);
    /// The battle's writers; with `section` only those that may write it.
    static void writeBattle(const engine::Node& node, DumpValue& fields, std::string_view section = {});

    /// Forgets every writer (tests).
    static void clear();
};
