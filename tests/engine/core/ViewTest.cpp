// Where the 480 x 800 design area lands in frames of other sizes, and touches mapped back.
#include "platform/View.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One row per scaling situation: placeDesign gets frame and scaling with the fixed 480 x 800
// design size and must return expected, whose four numbers are x, y, width and height. The name
// becomes the suffix of the generated test, so it has to stay unique and free of spaces and
// punctuation.
struct PlaceCase {
    const char* name;
    Size frame;
    WindowScaling scaling;
    Viewport expected;
};

// FractionalLetterbox: the smaller of 1920/480 = 4 and 1080/800 = 1.35 wins, which gives 648 x
// 1080 and a left bar of (1920 - 648) / 2 = 636. IntegerRoundsDown: 2.08 drops to 2, leaving
// margins of 20 and 50. IntegerBelowOneFits: 0.5 would drop to 0, so the fraction is kept.
const PlaceCase kPlaceCases[] = {
    {"DesignSize", {480, 800}, WindowScaling::Letterbox, {0, 0, 480, 800}},
    {"TwiceLetterbox", {960, 1600}, WindowScaling::Letterbox, {0, 0, 960, 1600}},
    {"WideLetterbox", {1000, 800}, WindowScaling::Letterbox, {260, 0, 480, 800}},
    {"TallLetterbox", {480, 1000}, WindowScaling::Letterbox, {0, 100, 480, 800}},
    {"FractionalLetterbox", {1920, 1080}, WindowScaling::Letterbox, {636, 0, 648, 1080}},
    {"IntegerRoundsDown", {1000, 1700}, WindowScaling::Integer, {20, 50, 960, 1600}},
    {"IntegerFullHd", {1920, 1080}, WindowScaling::Integer, {720, 140, 480, 800}},
    {"IntegerBelowOneFits", {240, 400}, WindowScaling::Integer, {0, 0, 240, 400}},
    {"StretchFillsTheFrame", {1000, 800}, WindowScaling::Stretch, {0, 0, 1000, 800}},
};

class PlaceDesignTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceDesignTest, KeepsTheProportionsUnlessStretched) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(View::placeDesign(c.frame, {480, 800}, c.scaling), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scalings, PlaceDesignTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ViewTest, FramePixelsMapThroughTheViewportToDesignPoints) {
    View view("ZQV", {1000, 800});
    // Letterboxed by default: the picture spans x 260..740.
    EXPECT_EQ(view.frameToDesign({260, 800}), (Vec2{0, 0}));
    // Frame y grows downwards and design y upwards, so frame y 0 is design y 800.
    EXPECT_EQ(view.frameToDesign({740, 0}), (Vec2{480, 800}));
    // Points outside the picture are not clamped: 0 - 260 gives -260 at scale 1.
    EXPECT_EQ(view.frameToDesign({0, 0}), (Vec2{-260, 800})) << "the window's corner lies in the bar";
    view.setScaling(WindowScaling::Stretch);
    // Stretched, the bars are gone and x scales by 480/1000, so the same view now maps frame x
    // 1000 to 480.
    EXPECT_EQ(view.frameToDesign({1000, 0}), (Vec2{480, 800}));
    EXPECT_EQ(view.frameToDesign({500, 400}), (Vec2{240, 400}));
}

} // namespace
