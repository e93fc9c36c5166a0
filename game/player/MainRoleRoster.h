// The four playable characters by "bearIndex" (1 ML, 2 PY, 3 KV, 4 DRN): one row of facts per
// character, read by the character classes (armature, fire period, exhausts), the battle (collision
// contour, HUD face and icon, tyre tracks) and the HUD (rage sound). Each class keeps only its fire
// patterns.
#pragma once

#include "base/Vec2.h"

class MainRole_Armature;
class MainScene;

namespace engine {
class Node;
}

struct MainRoleCharacter {
    int bearIndex;
    const char* code;
    /// The character's armature.
    const char* armature;
    /// Frames between volleys, in battle and on the character-select panel.
    int firePeriod, previewFirePeriod;
    /// The two exhausts: their frame animation, places in the armature's space, scale and child z,
    /// in battle and in the preview.
    const char* tailAnimation;
    engine::Vec2 tailLeft, tailRight;
    float tailScale, previewTailScale;
    int tailZ, previewTailZ;
    /// The contour whose rectangles are the battle's roleRects.
    const char* contour;
    /// The HUD face armature and its place; the HUD icon picture and the icon's frame name.
    const char* face;
    engine::Vec2 facePosition;
    const char* icon;
    const char* iconFrame;
    const char* rageSound;
    /// Leaves tyre tracks behind it for the whole battle.
    bool tyreTracks;
    MainRole_Armature* (*create)(MainScene* scene);
    MainRole_Armature* (*createPreview)(engine::Node* panel);
};

class MainRoleRoster {
public:
    /// The row of `bearIndex`; null outside 1 to 4.
    static const MainRoleCharacter* character(int bearIndex);
    /// The battle character `bearIndex` on `scene`; null for an index outside 1 to 4.
    static MainRole_Armature* create(MainScene* scene, int bearIndex);
    /// The character-select preview of `bearIndex` on `panel`; null for an index outside 1 to 4.
    static MainRole_Armature* createPreview(engine::Node* panel, int bearIndex);
};
