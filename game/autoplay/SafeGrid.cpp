#include "autoplay/SafeGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

using engine::Rect;
using engine::Vec2;

namespace {

// Columns lo..hi (inclusive) of a row.
uint64_t columnsMask(int lo, int hi) {
    return (~uint64_t(0) >> (63 - hi)) & (~uint64_t(0) << lo);
}

// The first and last of `count` places (origin + k kCell, held within [low, high]) that lie in
// [from, to].
void span(float from, float to, float origin, float low, float high, int count, int& first, int& last) {
    first = from <= low ? 0 : std::max(0, int(std::ceil((from - origin) / SafeGrid::kCell)));
    last = to >= high ? count - 1 : std::min(count - 1, int(std::floor((to - origin) / SafeGrid::kCell)));
}

// The row grown by up to `by` columns either way.
uint64_t widened(uint64_t row, int by) {
    uint64_t out = row;
    for (int k = 1; k <= by; ++k) out |= (row << k) | (row >> k);
    return out;
}

} // namespace

bool SafeGrid::cellOf(Vec2 place, int& column, int& row) const {
    if (!field_.containsPoint(place)) return false;
    // The nearest place (the edge ones are nearer their neighbours than kCell).
    auto nearest = [this](float v, float origin, int count, bool across) {
        int k = std::clamp(int(std::lround((v - origin) / kCell)), 0, count - 1);
        auto off = [&](int n) { return std::abs((across ? placeOf(n, 0).x : placeOf(0, n).y) - v); };
        if (k > 0 && off(k - 1) < off(k)) --k;
        if (k + 1 < count && off(k + 1) < off(k)) ++k;
        return k;
    };
    column = nearest(place.x, origin_.x, columns_, true);
    row = nearest(place.y, origin_.y, rows_, false);
    return true;
}

Vec2 SafeGrid::placeOf(int column, int row) const {
    return {std::clamp(origin_.x + float(column) * kCell, field_.getMinX(), field_.getMaxX()),
            std::clamp(origin_.y + float(row) * kCell, field_.getMinY(), field_.getMaxY())};
}

bool SafeGrid::hitAt(int frame, Vec2 place) const {
    int column = 0, row = 0;
    if (frame < 1 || frame > kHorizon || !cellOf(place, column, row)) return true;
    return (hit_[size_t(frame)][size_t(row)] >> column) & 1;
}

void SafeGrid::reach(const Layer& from, Layer& to) const {
    // A frame's move: up to two places across and one up or down, or one across and two up or
    // down (at most 13.4 points, within a finger's 14).
    std::array<uint64_t, kMaxRows + 4> near{}, far{};
    for (int j = 0; j < rows_; ++j) {
        near[size_t(j + 2)] = widened(from[size_t(j)], 2);
        far[size_t(j + 2)] = widened(from[size_t(j)], 1);
    }
    for (int j = 0; j < rows_; ++j) {
        size_t k = size_t(j + 2);
        to[size_t(j)] = (near[k - 1] | near[k] | near[k + 1] | far[k - 2] | far[k + 2]) & rowMask_;
    }
    std::fill(to.begin() + rows_, to.end(), 0);
}

void SafeGrid::build(const std::vector<ThreatForecast::Threat>& threats, const ThreatForecast::Body& body, Vec2 at,
                     const Rect& field, float berth) {
    // Places kCell apart with one on `at`; the first and last of a row or column are on the
    // field's edges (where the steering holds the character), nearer than kCell to the next.
    field_ = field;
    at = {std::clamp(at.x, field.getMinX(), field.getMaxX()), std::clamp(at.y, field.getMinY(), field.getMaxY())};
    startColumn_ = std::min(kMaxColumns - 1, int(std::ceil((at.x - field.getMinX()) / kCell)));
    startRow_ = std::min(kMaxRows - 1, int(std::ceil((at.y - field.getMinY()) / kCell)));
    origin_ = {at.x - float(startColumn_) * kCell, at.y - float(startRow_) * kCell};
    columns_ = std::min(kMaxColumns, int(std::ceil((field.getMaxX() - origin_.x) / kCell)) + 1);
    rows_ = std::min(kMaxRows, int(std::ceil((field.getMaxY() - origin_.y) / kCell)) + 1);
    rowMask_ = columnsMask(0, columns_ - 1);

    hit_.assign(size_t(kHorizon + 1), Layer{});
    for (const ThreatForecast::Threat& threat : threats) {
        for (int t = std::max(1, threat.from); t <= std::min(kHorizon, threat.until); ++t) {
            const Rect box = ThreatForecast::sweptBox(threat, t).grownBy(berth);
            const float x0 = box.getMinX(), x1 = box.getMaxX(), y0 = box.getMinY(), y1 = box.getMaxY();
            for (const Rect& part : body.rects) {
                // The places where the part (moved with the character) overlaps or touches the box.
                float left = part.getMinX() - at.x, right = part.getMaxX() - at.x;
                float bottom = part.getMinY() - at.y, top = part.getMaxY() - at.y;
                int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
                span(x0 - right, x1 - left, origin_.x, field.getMinX(), field.getMaxX(), columns_, c0, c1);
                span(y0 - top, y1 - bottom, origin_.y, field.getMinY(), field.getMaxY(), rows_, r0, r1);
                if (c0 > c1 || r0 > r1) continue;
                uint64_t mask = columnsMask(c0, c1);
                Layer& layer = hit_[size_t(t)];
                for (int r = r0; r <= r1; ++r) layer[size_t(r)] |= mask;
            }
        }
    }

    // Forwards: the places reachable unhit, frame by frame, as long as there are any.
    reachable_.assign(size_t(kHorizon + 1), Layer{});
    reachable_[0][size_t(startRow_)] = uint64_t(1) << startColumn_;
    survival_ = 0;
    for (int t = 1; t <= kHorizon; ++t) {
        Layer& layer = reachable_[size_t(t)];
        reach(reachable_[size_t(t - 1)], layer);
        bool any = false;
        for (int j = 0; j < rows_; ++j) {
            layer[size_t(j)] &= ~hit_[size_t(t)][size_t(j)];
            any = any || layer[size_t(j)];
        }
        if (!any) break;
        survival_ = t;
    }
    // Backwards: of those, the ones from which the last of those frames can still be reached.
    Layer grown{};
    for (int t = survival_ - 1; t >= 0; --t) {
        reach(reachable_[size_t(t + 1)], grown);
        for (int j = 0; j < rows_; ++j) reachable_[size_t(t)][size_t(j)] &= grown[size_t(j)];
    }
    for (int t = survival_ + 1; t <= kHorizon; ++t) reachable_[size_t(t)].fill(0);
}

bool SafeGrid::canWait(int frames) const {
    if (survival_ < kHorizon || frames > kHorizon) return false;
    const uint64_t start = uint64_t(1) << startColumn_;
    for (int t = 1; t <= frames; ++t) {
        if (hit_[size_t(t)][size_t(startRow_)] & start) return false;
    }
    return reachable_[size_t(frames)][size_t(startRow_)] & start;
}

Vec2 SafeGrid::nextPlace(const std::function<float(Vec2)>& cost, Vec2* goal) const {
    // The best place at the end: of those the surviving paths reach on their last frame (or, when
    // every move is hit at once, of this frame's moves).
    Layer ends{};
    if (survival_ > 0)
        ends = reachable_[size_t(survival_)];
    else
        reach(reachable_[0], ends); // reachable_[0] holds the place on the character alone then
    float best = std::numeric_limits<float>::max();
    int goalColumn = startColumn_, goalRow = startRow_;
    for (int j = 0; j < rows_; ++j) {
        for (uint64_t row = ends[size_t(j)]; row; row &= row - 1) {
            int i = std::countr_zero(row);
            float c = cost(placeOf(i, j));
            if (c < best) best = c, goalColumn = i, goalRow = j;
        }
    }
    if (goal) *goal = placeOf(goalColumn, goalRow);
    if (survival_ <= 1) return placeOf(goalColumn, goalRow);
    // Back from the goal to this frame's moves that lead there unhit; of them the one nearest it.
    Layer back{}, grown{};
    back[size_t(goalRow)] = uint64_t(1) << goalColumn;
    for (int t = survival_ - 1; t >= 1; --t) {
        reach(back, grown);
        for (int j = 0; j < rows_; ++j) back[size_t(j)] = grown[size_t(j)] & reachable_[size_t(t)][size_t(j)];
    }
    Vec2 end = placeOf(goalColumn, goalRow), next = placeOf(startColumn_, startRow_);
    float nearest = std::numeric_limits<float>::max();
    for (int j = 0; j < rows_; ++j) {
        for (uint64_t row = back[size_t(j)]; row; row &= row - 1) {
            Vec2 place = placeOf(std::countr_zero(row), j);
            float d = place.distance(end);
            if (d < nearest) nearest = d, next = place;
        }
    }
    return next;
}
