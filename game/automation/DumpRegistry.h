// Where actor classes add their own fields to state dumps: every actor-list item and the
// player's character are written with their common fields (class, position, visible), then each
// registered writer adds what it knows (an enemy: state, hitPoints, damageTaken). The character's
// shared fields (lives, state, fire level, shield, ...) are always written; a writer may add a
// character's own ones. A writer checks the node's class itself (dynamic_cast) and ignores the
// others.
#pragma once

#include "automation/DumpValue.h"

#include <functional>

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
    /// Adds `writer` for the running scene's layer (a menu's state, as scene.state).
    static void addSceneFields(Writer writer);

    /// Runs the registered writers on `node`.
    static void writeActor(const engine::Node& node, DumpValue& fields);
    static void writeMainRole(const engine::Node& node, DumpValue& fields);
    static void writeScene(const engine::Node& layer, DumpValue& fields);

    /// Forgets every writer (tests).
    static void clear();
};
