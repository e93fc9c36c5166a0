// DevOverlay: the keys, the held frames, the samples and the drawing.
#include "director/DevOverlay.h"

#include "render/Renderer.h"
#include "scene/Node.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {
namespace {

// The overlay measures y upwards, so "top" is the larger y and each further line of text subtracts
// kLineHeight.
constexpr float kMargin = 4;
constexpr float kTextHeight = 9;
constexpr float kLineHeight = 12;
constexpr float kPanelWidth = 252;
constexpr float kColumnWidth = kPanelWidth / 2;
// The bars of 120 samples take 240 points, which the 252-point panel holds; more samples or wider
// bars need a wider panel.
constexpr float kBarWidth = 2;
constexpr float kGraphHeight = 48;
// The rectangles' legend starts above the battle's bottom row of buttons.
constexpr float kLegendBottom = 130;
// The graph's top is one frame's time (1/60 s), marked by a line; a longer frame fills the bar.
constexpr double kGraphMicros = 1e6 / 60;
constexpr Color4B kBackdrop{0, 0, 0, 170};
constexpr Color4B kText{235, 235, 235, 255};
constexpr Color4B kLogic{80, 220, 100, 255};
constexpr Color4B kRender{255, 160, 40, 255};
constexpr Color4B kBudget{255, 255, 255, 120};
constexpr Color4B kPausedMark{255, 80, 80, 255};

void fill(Renderer& renderer, float x, float y, float w, float h, Color4B color) {
    // Empty sizes draw nothing, so callers may pass a bar of zero height or the sides of an
    // outline less than three points high.
    if (w <= 0 || h <= 0) return;
    renderer.fillRect({w, h}, AffineTransform::translation(x, y), color);
}

// An outline one point wide inside the rectangle's edges.
void outline(Renderer& renderer, const Rect& r, Color4B color) {
    // A rectangle without width or height is widened to one point, so it still shows as a line or
    // a dot.
    const float x = r.origin.x, y = r.origin.y, w = std::max(r.size.width, 1.0f), h = std::max(r.size.height, 1.0f);
    fill(renderer, x, y, w, 1, color);
    fill(renderer, x, y + h - 1, w, 1, color);
    // The sides leave out the top and bottom rows, because a translucent colour painted twice
    // would show darker corners.
    fill(renderer, x, y + 1, 1, h - 2, color);
    fill(renderer, x + w - 1, y + 1, 1, h - 2, color);
}

void text(Renderer& renderer, const std::string& line, float x, float y, Color4B color = kText) {
    renderer.drawText(line, kTextHeight, AffineTransform::translation(x, y), color);
}

std::string milliseconds(int64_t micros) {
    char out[16];
    std::snprintf(out, sizeof out, "%.2f", double(micros) / 1000.0);
    return out;
}

// Counts the node itself and, by recursion, its whole subtree, so a node without children gives 1.
long long countNodes(const Node& node) {
    long long n = 1;
    for (const Node* child : node.getChildren()) n += countNodes(*child);
    return n;
}

} // namespace

// The result tells Director::keyPressed to stop there. F6 returns true while running too, although
// step() then does nothing.
bool DevOverlay::keyPressed(KeyCode code) {
    switch (code) {
    case KeyCode::F3:
        statsShown_ = !statsShown_;
        return true;
    case KeyCode::F4:
        rectsShown_ = !rectsShown_;
        return true;
    case KeyCode::F5:
        setPaused(!paused_);
        return true;
    case KeyCode::F6:
        step();
        return true;
    default:
        return false;
    }
}

void DevOverlay::setPaused(bool on) {
    paused_ = on;
    // Cleared in both directions, so steps_ is above zero only while paused and a later pause
    // cannot run old steps.
    steps_ = 0;
}

void DevOverlay::step() {
    if (paused_) ++steps_;
}

// Changes state, so it is called once per frame; holdsNextFrame() asks without using a step.
// Paused with two steps pending, three calls return false, false and true.
bool DevOverlay::holdFrame() {
    if (!paused_) return false;
    if (steps_ == 0) return true;
    --steps_;
    return false;
}

void DevOverlay::addLogicSample(int64_t micros) {
    // A ring: newest_ starts at -1, so the first sample lands in slot 0, and after slot 119 the
    // next overwrites slot 0, by then the oldest.
    newest_ = (newest_ + 1) % kSamples;
    samples_[size_t(newest_)] = {micros, 0};
    count_ = std::min(count_ + 1, kSamples);
}

void DevOverlay::setRenderTime(int64_t micros) {
    // Without a sample there is nothing to attach the time to, so it is dropped. When several
    // logic frames run per drawing, only the last gets a time and the others keep 0.
    if (newest_ >= 0) samples_[size_t(newest_)].renderMicros = micros;
}

DevOverlay::Sample DevOverlay::sample(int age) const {
    if (age < 0 || age >= count_) return {};
    // kSamples is added before the remainder because newest_ - age can be negative: newest_ 3 and
    // age 5 give 118 % 120, slot 118.
    return samples_[size_t((newest_ - age + kSamples) % kSamples)];
}

void DevOverlay::reset() {
    statsShown_ = rectsShown_ = paused_ = false;
    steps_ = 0;
    samples_ = {};
    // newest_ and count_ go back together, since sample() relies on count_ to reject slots that
    // were not filled.
    newest_ = -1;
    count_ = 0;
    stats_ = {};
}

void DevOverlay::draw(Renderer& renderer, const Node* running, int drawCalls, float width, float height) {
    // The rectangles come first so that the panel and the paused mark lie over them.
    if (rectsShown_) drawRects(renderer);
    if (statsShown_) {
        stats_.nodes = running ? countNodes(*running) : 0;
        stats_.drawCalls = drawCalls;
        stats_.cachedPictures = renderer.cachedPictureCount();
        stats_.cachedPictureBytes = renderer.cachedPictureBytes();
        // The source appends, so without this the lists of earlier frames would pile up. The
        // counts are gathered only while the panel shows; lastStats() otherwise keeps the old
        // ones.
        stats_.actors.clear();
        if (source_) source_->countActors(stats_.actors);
        drawPanel(renderer, height);
    }
    if (paused_) {
        const std::string mark = "PAUSED  F5 resume  F6 step";
        const float w = renderer.measureText(mark, kTextHeight);
        // The mark is right-aligned by its measured width, in the top right corner.
        const float x = width - w - kMargin, y = height - kMargin - kLineHeight;
        fill(renderer, x - 2, y - 2, w + 4, kLineHeight, kBackdrop);
        text(renderer, mark, x, y, kPausedMark);
    }
}

void DevOverlay::drawRects(Renderer& renderer) {
    std::vector<DevOverlaySource::RectGroup> groups;
    if (source_) source_->collisionRects(groups);
    for (const auto& group : groups) {
        for (const Rect& r : group.rects) outline(renderer, r, group.color);
    }
    // The legend, low on the left: one line per kind, with its colour and how many it has.
    if (groups.empty()) return;
    float y = kLegendBottom;
    const float lines = float(groups.size());
    fill(renderer, kMargin - 2, y - 2, kColumnWidth + 20, lines * kLineHeight + 2, kBackdrop);
    // Walked backwards because y grows upwards: the last group takes the lowest line and the first
    // ends on top.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it, y += kLineHeight) {
        fill(renderer, kMargin, y + 1, 8, 8, it->color);
        text(renderer, it->name + " " + std::to_string(it->rects.size()), kMargin + 12, y);
    }
}

void DevOverlay::drawPanel(Renderer& renderer, float height) {
    int64_t logicSum = 0, renderSum = 0, logicMax = 0, renderMax = 0;
    for (int age = 0; age < count_; ++age) {
        Sample s = sample(age);
        logicSum += s.logicMicros;
        renderSum += s.renderMicros;
        logicMax = std::max(logicMax, s.logicMicros);
        renderMax = std::max(renderMax, s.renderMicros);
    }
    // With no samples the sums are 0 and this avoids dividing by zero; sample(0) then gives zeros
    // as well.
    const int n = std::max(count_, 1);
    Sample last = sample(0);
    // The first two lines must stay logic and render, as the drawing loop colours them by
    // position. Cached bytes are rounded up to whole KiB: 1025 bytes show as 2.
    std::vector<std::string> lines = {
        "logic  " + milliseconds(last.logicMicros) + "  avg " + milliseconds(logicSum / n) + "  max " + milliseconds(logicMax) +
            " ms",
        "render " + milliseconds(last.renderMicros) + "  avg " + milliseconds(renderSum / n) + "  max " +
            milliseconds(renderMax) + " ms",
        "nodes " + std::to_string(stats_.nodes) + "   draw calls " + std::to_string(stats_.drawCalls),
        "cached pictures " + std::to_string(stats_.cachedPictures) + " (" +
            std::to_string((stats_.cachedPictureBytes + 1023) / 1024) + " KiB)",
    };
    // Two actor counts share a row, rounded up: five counts need three rows.
    const size_t actorLines = (stats_.actors.size() + 1) / 2;
    // With the four fixed lines and three actor rows this is 48 + 8 + 7 * 12 + 4 = 144 points.
    const float panelHeight = kGraphHeight + 8 + float(lines.size() + actorLines) * kLineHeight + 4;
    const float top = height - kMargin - 1;
    fill(renderer, kMargin - 2, top - panelHeight, kPanelWidth + 4, panelHeight, kBackdrop);

    // The graph: one bar per frame, oldest on the left, logic below drawing.
    const float base = top - kGraphHeight - 2;
    // Points per microsecond: a logic time of 8333 microseconds gives a bar of about 24 points,
    // half the graph.
    const float scale = float(kGraphHeight / kGraphMicros);
    for (int age = 0; age < count_; ++age) {
        Sample s = sample(age);
        // The newest bar has a fixed place at the right, x = 4 + 119 * 2 = 242, so a graph not yet
        // full leaves its left side empty.
        const float x = kMargin + float(kSamples - 1 - age) * kBarWidth;
        const float logic = std::min(float(s.logicMicros) * scale, kGraphHeight);
        // Drawing gets only the height logic leaves. At 10 ms each, logic takes 28.8 points and
        // drawing is cut from 28.8 to 19.2.
        const float render = std::min(float(s.renderMicros) * scale, kGraphHeight - logic);
        fill(renderer, x, base, kBarWidth, logic, kLogic);
        fill(renderer, x, base + logic, kBarWidth, render, kRender);
    }
    fill(renderer, kMargin, base + kGraphHeight, kSamples * kBarWidth, 1, kBudget);

    float y = base - 4 - kLineHeight;
    for (const std::string& line : lines) {
        // Compares addresses, which works because `line` is a reference into the vector; a copy
        // would lose both colours.
        text(renderer, line, kMargin, y, &line == &lines[0] ? kLogic : &line == &lines[1] ? kRender : kText);
        y -= kLineHeight;
    }
    for (size_t i = 0; i < stats_.actors.size(); ++i) {
        const auto& count = stats_.actors[i];
        text(renderer, count.name + " " + std::to_string(count.value), kMargin + float(i % 2) * kColumnWidth, y);
        // The row ends only after its right-hand count, so even indices start at the left and odd
        // ones in the second column.
        if (i % 2 == 1) y -= kLineHeight;
    }
}

} // namespace engine
