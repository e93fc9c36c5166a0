// What the developer overlay shows of a battle: the length of every actor list, and every
// collision rectangle as the collision tests place them, by kind (the character's hit box, the
// enemies' outlines, each kind of projectile, the beams and the hazards). Only read while the
// frame is drawn: it changes nothing.
#pragma once

#include "director/DevOverlaySource.h"

class BattleOverlaySource : public engine::DevOverlaySource {
public:
    /// Makes the director's overlay read the running battle.
    static void install();

    void countActors(std::vector<Count>& out) const override;
    void collisionRects(std::vector<RectGroup>& out) const override;
};
