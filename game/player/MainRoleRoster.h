// The four playable characters by "bearIndex": 1 ML, 2 PY, 3 KV, 4 DRN.
#pragma once

class MainRole_Armature;
class MainScene;

namespace engine {
class Node;
}

class MainRoleRoster {
public:
    /// The battle character `bearIndex` on `scene`; null for an index outside 1 to 4.
    static MainRole_Armature* create(MainScene* scene, int bearIndex);
    /// The character-select preview of `bearIndex` on `panel`; null for an index outside 1 to 4.
    static MainRole_Armature* createPreview(engine::Node* panel, int bearIndex);
};
