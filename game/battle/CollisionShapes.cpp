// CollisionShapes: outlines from contours, into the parent's space, and the hit tests.
#include "battle/CollisionShapes.h"

#include "armature/TextureData.h"
#include "scene/Node.h"

using namespace engine;

// Points 1 and 3 are taken as opposite corners: (-10, -5) and (10, 15) give a 20 by 20 box at
// (-10, -5). Appends to the set without clearing it.
void CollisionShapes::appendOutline(const TextureData& data, std::vector<Rect>& set) {
    for (const std::vector<Vec2>& contour : data.contours) {
        if (contour.size() < 4) continue; // no opposite corners to read
        Vec2 p1 = contour[1], p3 = contour[3];
        set.emplace_back(p1.x, p1.y, p3.x - p1.x, p3.y - p1.y);
    }
}

void CollisionShapes::place(const Node& owner, const std::vector<Rect>& local) {
    const AffineTransform& toParent = owner.getNodeToParentTransform();
    rects_.clear();
    for (const Rect& rect : local) {
        Rect placed = toParent.applyToRect(rect);
        // The first rectangle replaces the bounds so that none from an earlier placement linger.
        // With no rectangles the old bounds stay, which is why each test checks rects_ first.
        bounds_ = rects_.empty() ? placed : bounds_.unionWithRect(placed);
        rects_.push_back(placed);
    }
}

// The bounds only reject quickly; a point in a gap between rectangles passes them and still fails
// the loop.
bool CollisionShapes::contains(Vec2 p) const {
    if (rects_.empty() || !bounds_.containsPoint(p)) return false;
    for (const Rect& rect : rects_) {
        if (rect.containsPoint(p)) return true;
    }
    return false;
}

bool CollisionShapes::intersects(const Rect& box) const {
    if (rects_.empty() || !bounds_.intersectsRect(box)) return false;
    for (const Rect& rect : rects_) {
        if (rect.intersectsRect(box)) return true;
    }
    return false;
}

bool CollisionShapes::intersects(const CollisionShapes& other) const {
    if (rects_.empty() || other.rects_.empty() || !bounds_.intersectsRect(other.bounds_)) return false;
    for (const Rect& rect : rects_) {
        // Each rectangle is checked against the other outline's bounds before its individual
        // rectangles.
        if (other.intersects(rect)) return true;
    }
    return false;
}
