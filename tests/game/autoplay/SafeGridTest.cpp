// The look-ahead's grid of places: paths through gaps, traps, the field's edges, keeping still.
#include "autoplay/SafeGrid.h"

#include <gtest/gtest.h>

namespace gametest {
namespace {

using engine::Rect;
using engine::Vec2;
using Threat = ThreatForecast::Threat;

const Rect kField(80, 62, 320, 676);
constexpr int kHorizon = ThreatForecast::kHorizon;

// A 38 x 66 outline around the character's place (a 32 x 60 core and its margin).
ThreatForecast::Body bodyAt(Vec2 at) {
    Rect core(at.x - 19, at.y - 33, 38, 66);
    return {{core}, core};
}

Threat falling(Rect box, float speed) {
    Threat threat;
    threat.box = box;
    threat.velocity = {0, -speed};
    return threat;
}

// A row of bullets 12 x 28 across the whole field at height y, falling `speed` a frame, with no
// bullet between gapFrom and gapTo.
std::vector<Threat> rowWithGap(float y, float speed, float gapFrom, float gapTo) {
    std::vector<Threat> row;
    for (float x = 0; x < 480; x += 14) {
        if (x + 12 >= gapFrom && x <= gapTo) continue;
        row.push_back(falling(Rect(x, y, 12, 28), speed));
    }
    return row;
}

bool touches(const std::vector<Threat>& threats, Vec2 at, int frame) {
    Rect body = bodyAt(at).bounds;
    for (const Threat& threat : threats) {
        if (frame >= threat.from && frame <= threat.until && ThreatForecast::sweptBox(threat, frame).intersectsRect(body))
            return true;
    }
    return false;
}

// Follows the grid's plan, laid anew each frame as the autoplayer does, for `frames` frames;
// where the character ends, or the frame it is first hit.
struct Followed {
    Vec2 end;
    int hitAt = 0;
};
Followed follow(std::vector<Threat> threats, Vec2 at, int frames, Vec2 aim) {
    for (int frame = 1; frame <= frames; ++frame) {
        SafeGrid grid;
        grid.build(threats, bodyAt(at), at, kField, 0);
        Vec2 next = grid.nextPlace([aim](Vec2 p) { return p.distance(aim); });
        EXPECT_LE(next.distance(at), 14.0f) << "a finger's move a frame at most";
        at = next;
        if (touches(threats, at, 1)) return {at, frame};
        for (Threat& threat : threats) {
            threat.box.origin = threat.box.origin + threat.velocity;
            threat.from = std::max(1, threat.from - 1);
            threat.until -= 1;
        }
    }
    return {at, 0};
}

TEST(SafeGridTest, APathThroughTheGapOfAFallingRow) {
    // The row reaches the character in about 20 frames; the gap is 180 points to its right.
    const Vec2 start(150, 200);
    std::vector<Threat> row = rowWithGap(430, 10, 310, 370);
    SafeGrid grid;
    grid.build(row, bodyAt(start), start, kField, 0);
    EXPECT_EQ(grid.survival(), kHorizon);
    Followed run = follow(row, start, 45, {150, 200});
    EXPECT_EQ(run.hitAt, 0) << "hit on frame " << run.hitAt;
    // Standing still (or going for the aim) is hit.
    EXPECT_TRUE(touches(row, start, 20) || touches(row, start, 21) || touches(row, start, 22));
}

TEST(SafeGridTest, ARowWithoutAGapIsLivedThroughOnlyUntilItArrives) {
    const Vec2 start(240, 200);
    std::vector<Threat> row = rowWithGap(430, 10, -1, -1);
    SafeGrid grid;
    grid.build(row, bodyAt(start), start, kField, 0);
    // The row's bottom (430 - 10 t) meets the top of the lowest outline (62 + 33) on frame 34.
    EXPECT_EQ(grid.survival(), 33);
    EXPECT_FALSE(grid.canWait(3));
    EXPECT_LT(grid.nextPlace([](Vec2 p) { return p.y; }).y, start.y) << "the longest path runs down, away from it";
}

TEST(SafeGridTest, TheFieldsEdgesArePlacesOfTheirOwn) {
    // A wall from x 102 rightwards from frame 6 on: only a character at x 80 to 82 stays clear of
    // it. Places 6 apart from x 120 would stop at 84.
    const Vec2 start(120, 300);
    Threat wall;
    wall.box = Rect(102, -100, 400, 1000);
    wall.from = 6;
    SafeGrid grid;
    grid.build({wall}, bodyAt(start), start, kField, 0);
    EXPECT_EQ(grid.survival(), kHorizon);
    Followed run = follow({wall}, start, 20, {240, 300});
    EXPECT_EQ(run.hitAt, 0);
    EXPECT_FLOAT_EQ(run.end.x, 80);
    EXPECT_FALSE(grid.hitAt(10, {80, 300}));
    EXPECT_TRUE(grid.hitAt(10, {86, 300}));
}

TEST(SafeGridTest, KeepingStillIsSafeOnlyWhenNothingArrivesMeanwhile) {
    const Vec2 start(240, 200);
    SafeGrid open;
    open.build({}, bodyAt(start), start, kField, 0);
    EXPECT_TRUE(open.canWait(3));
    // A bullet falling onto the character: its bottom at 238 and 10 a frame reach the outline's
    // top (233) on frame 1 of its sweep past 233.
    std::vector<Threat> bullet{falling(Rect(234, 250, 12, 28), 10)};
    SafeGrid grid;
    grid.build(bullet, bodyAt(start), start, kField, 0);
    EXPECT_EQ(grid.survival(), kHorizon) << "it can be dodged";
    EXPECT_FALSE(grid.canWait(3));
    // A threat that only hurts over frames 2 to 4 (an airdrop's blast window), 10 points into the
    // outline: one frame's wait leaves a frame to step out of it.
    Threat blast;
    blast.box = Rect(250, 150, 40, 100);
    blast.from = 2;
    blast.until = 4;
    SafeGrid window;
    window.build({blast}, bodyAt(start), start, kField, 0);
    EXPECT_TRUE(window.canWait(1));
    EXPECT_FALSE(window.canWait(2));
    EXPECT_TRUE(window.hitAt(3, start));
    EXPECT_FALSE(window.hitAt(5, start));
}

} // namespace
} // namespace gametest
