// The developer overlay drawn into the headless backend's software frame: F4 outlines the
// reported rectangles in their colour, one point inside their edges, over the scene (and over
// nothing while hidden), cut at the frame's edges; F3's graph and the paused mark land where they
// belong.
#include "platform_sdl/SdlTestSupport.h"

#include "base/GameClock.h"
#include "director/DevOverlaySource.h"
#include "scene/LayerColor.h"

#include <memory>

using namespace engine;
using sdltest::near;
using sdltest::show;

namespace {

class FixedSource : public DevOverlaySource {
public:
    void countActors(std::vector<Count>& out) const override { out.push_back({"enemyList", 2}); }
    void collisionRects(std::vector<RectGroup>& out) const override {
        out.push_back({"enemies", {255, 0, 0, 255}, {Rect(100, 300, 80, 60)}});
        out.push_back({"bullets", {0, 0, 255, 255}, {Rect(300, 500, 10, 10), Rect(320, 500, 10, 10)}});
        // An enemy coming in over the top edge, one leaving by the bottom-left corner.
        out.push_back({"edges", {0, 255, 0, 255}, {Rect(200, 760, 40, 90), Rect(-30, -30, 60, 60)}});
    }
};

class DevOverlayDrawTest : public sdltest::SdlRenderTest {
protected:
    void SetUp() override {
        SdlRenderTest::SetUp();
        GameClock::setFixedSteadyStep(4000);
        Director::instance().getDevOverlay().setSource(std::make_unique<FixedSource>());
        // A grey scene under the overlay.
        scene_->addChild(LayerColor::create({60, 60, 60, 255}));
    }
    void TearDown() override {
        Director::instance().getDevOverlay().setSource(nullptr);
        GameClock::clearFixed();
        SdlRenderTest::TearDown();
    }
    /// The frame's pixel of the design point whose square starts at (x, y).
    Color4B cell(float x, float y) { return at(x + 0.5f, y + 0.5f); }
};

TEST_F(DevOverlayDrawTest, F4OutlinesEachRectangleInItsColourOverTheScene) {
    render();
    EXPECT_TRUE(near(cell(100, 300), 60, 60, 60)) << "hidden: the scene alone, " << show(cell(100, 300));

    Director::instance().keyPressed(KeyCode::F4);
    render();
    // The edges of (100, 300, 80, 60): bottom row, top row, left and right columns.
    for (auto [x, y] :
         {std::pair{100.f, 300.f}, {140.f, 300.f}, {179.f, 300.f}, {140.f, 359.f}, {100.f, 330.f}, {179.f, 330.f}}) {
        EXPECT_TRUE(near(cell(x, y), 255, 0, 0)) << x << "," << y << " " << show(cell(x, y));
    }
    // Inside and just outside it the scene shows.
    for (auto [x, y] : {std::pair{140.f, 330.f}, {101.f, 301.f}, {99.f, 330.f}, {180.f, 330.f}, {140.f, 360.f}, {140.f, 299.f}}) {
        EXPECT_TRUE(near(cell(x, y), 60, 60, 60)) << x << "," << y << " " << show(cell(x, y));
    }
    EXPECT_TRUE(near(cell(300, 505), 0, 0, 255)) << show(cell(300, 505));
    EXPECT_TRUE(near(cell(329, 505), 0, 0, 255)) << show(cell(329, 505));
    EXPECT_TRUE(near(cell(315, 505), 60, 60, 60)) << "between the two bullets: " << show(cell(315, 505));
    // Rectangles partly off the frame are cut at its edges.
    EXPECT_TRUE(near(cell(200, 799), 0, 255, 0)) << show(cell(200, 799));
    EXPECT_TRUE(near(cell(220, 760), 0, 255, 0)) << show(cell(220, 760));
    EXPECT_TRUE(near(cell(29, 10), 0, 255, 0)) << show(cell(29, 10));
    EXPECT_TRUE(near(cell(10, 29), 0, 255, 0)) << show(cell(10, 29));
}

TEST_F(DevOverlayDrawTest, F3DrawsTheGraphTopLeftAndF5MarksThePause) {
    Director::instance().keyPressed(KeyCode::F3);
    for (int i = 0; i < 3; ++i) Director::instance().mainLoop();
    render();
    // The newest bar is the rightmost (x 242-243 of the graph starting at 4): 4 ms of logic is
    // 11.5 of the graph's 48 points for 1/60 s; the graph's base lies 55 points below the top.
    const float base = 800 - 55;
    EXPECT_TRUE(near(cell(242, base + 1), 80, 220, 100)) << "logic bar: " << show(cell(242, base + 1));
    EXPECT_TRUE(near(cell(2 + 4, base + 1), 0, 0, 0, 40)) << "no bar for frames not run: " << show(cell(6, base + 1));

    EXPECT_TRUE(near(cell(470, 790), 60, 60, 60)) << show(cell(470, 790));
    Director::instance().keyPressed(KeyCode::F5);
    render();
    bool marked = false;
    for (float x = 300; x < 476 && !marked; ++x) {
        for (float y = 782; y < 796 && !marked; ++y) marked = near(cell(x, y), 255, 80, 80, 30);
    }
    EXPECT_TRUE(marked) << "the paused mark in the top-right corner";
}

} // namespace
