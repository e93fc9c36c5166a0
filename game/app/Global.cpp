/*
 * Creates the shared instance and applies pause or resume to a node tree, parent before children.
 */
#include "app/Global.h"

#include "scene/Node.h"

Global* Global::instance() {
    static Global* global = new Global();
    return global;
}

void Global::setAllPause(engine::Node* node, bool pause) {
    if (!node) return;
    if (pause) {
        node->pause();
    } else {
        node->resume();
    }
    // Iterates over a copy, so changes to the child list cannot upset the loop.
    for (engine::Node* child : std::vector<engine::Node*>(node->getChildren())) setAllPause(child, pause);
}
