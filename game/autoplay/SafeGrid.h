// Where the character can be, frame by frame over the look-ahead, without being hit: the field as
// a grid of places kCell points apart (one of them where the character is now), one row of places
// a 64-bit word, and for each frame the places where the character's outline would touch a threat
// of the forecast. A frame's move reaches the places within kReach cells (no farther than a finger
// moves in a frame), so the places from which the rest of the look-ahead can be lived through are
// found backwards from its last frame, and the ones reachable from here forwards through them: a
// path through a gap and on, or the one that lasts longest when there is none.
#pragma once

#include "autoplay/ThreatForecast.h"
#include "base/Rect.h"
#include "base/Vec2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class SafeGrid {
public:
    /// Points between two places of the grid.
    static constexpr float kCell = 6;
    static constexpr int kHorizon = ThreatForecast::kHorizon;
    static constexpr int kMaxColumns = 64, kMaxRows = 128;

    /// Lays the grid over `field` (where the steering keeps the character) with a place on `at`
    /// and on each edge, and marks for each frame the places where `body` (at `at` now) would
    /// touch one of `threats` grown by `berth` points on each side.
    void build(const std::vector<ThreatForecast::Threat>& threats, const ThreatForecast::Body& body, engine::Vec2 at,
               const engine::Rect& field, float berth);

    /// Frames from now that the character can stay unhit, whatever it does: kHorizon when the
    /// whole look-ahead can be lived through.
    int survival() const { return survival_; }

    /// The place to move to this frame: the first step of a path that stays unhit for survival()
    /// frames and ends, of all such paths, where `cost` (of a place) is least; that end in `goal`.
    engine::Vec2 nextPlace(const std::function<float(engine::Vec2)>& cost, engine::Vec2* goal = nullptr) const;

    /// Whether the character can stay where it is for `frames` frames and still live through the
    /// whole look-ahead (a tap on a button holds it still that long).
    bool canWait(int frames) const;

    /// Whether the character at `place` on frame `frame` (1..kHorizon) would be hit (tests).
    bool hitAt(int frame, engine::Vec2 place) const;

private:
    using Layer = std::array<uint64_t, kMaxRows>;
    /// `from` grown by a frame's move, limited to the field.
    void reach(const Layer& from, Layer& to) const;
    /// The column and row of `place`, false when it is not on the grid.
    bool cellOf(engine::Vec2 place, int& column, int& row) const;
    engine::Vec2 placeOf(int column, int row) const;

    engine::Rect field_;
    engine::Vec2 origin_; ///< where column 0, row 0 would be, were it not held on the field
    int columns_ = 0, rows_ = 0;
    int startColumn_ = 0, startRow_ = 0;
    uint64_t rowMask_ = 0;
    /// hit_[t]: the places hit on frame t; reachable_[t]: those reachable unhit from now through
    /// places that can last to survival_ (t = 0 is now).
    std::vector<Layer> hit_, reachable_;
    int survival_ = 0;
};
