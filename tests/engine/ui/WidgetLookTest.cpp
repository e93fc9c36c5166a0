// What widgets draw: button states and their fallbacks, pictures from files and frames, text
// atlas glyphs, loading bar slices, labels, panel backgrounds, and cascaded opacity and colour.
#include "ExpectLogProblems.h"
#include "engine/ui/UiTestSupport.h"

#include "cache/SpriteFrame.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Panel.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

#include <functional>
#include <ostream>

using namespace engine;
using namespace engine::ui;
using uitest::RecordingRenderer;
using uitest::UiTest;

namespace {

// Puts widgets into a live scene, renders one frame into a RecordingRenderer and compares the
// recorded quads, fills and text lines with the picture, source rectangle, size and tint expected.
// SetUp registers the placeholder pictures, and place() pins a widget by its lower left corner so
// that expected world positions can be read straight from the numbers in a test. Button states and
// loading bar percentages run as parameter tables on top of this fixture, and the remaining tests
// change one widget in steps and draw again. A change shows up in the recorder only after another
// call to frame().
class WidgetLookTest : public UiTest {
protected:
    // The base SetUp must run first: it resets the placeholder catalog, which would drop pictures
    // registered before it.
    void SetUp() override {
        UiTest::SetUp();
        uitest::addPicture("btn_n.png", 100, 40);
        uitest::addPicture("btn_p.png", 100, 40);
        uitest::addPicture("btn_d.png", 100, 40);
        uitest::addPicture("digits.png", 140, 20); // ten glyphs of 14 × 20, '0' first
        uitest::addPicture("bar.png", 200, 20);
        uitest::addPicture("face.png", 50, 60);
        uitest::addPicture("sheet.png", 256, 256);
        scene = startScene();
    }
    // With the anchor at (0, 0) the position is the lower left corner, so a widget placed at (10,
    // 5) draws with world.tx 10 and world.ty 5. Returning W* keeps the concrete type for the calls
    // that follow.
    template <class W> W* place(W* w, Vec2 at = {}) {
        w->setAnchorPoint({0, 0});
        w->setPosition(at);
        scene->addChild(w);
        return w;
    }

    Scene* scene = nullptr;
    // Holds the latest frame only, because beginFrame clears the three lists. A reference to
    // `quads` therefore changes with the next frame(), while quadsOf() returns a copy.
    RecordingRenderer renderer;
};

// --- buttons ----------------------------------------------------------------------------------

struct ButtonLookCase {
    // Also becomes the suffix of the test name, so it must be unique in the table and made of
    // characters GoogleTest accepts in names.
    const char* name;
    // Runs once the button is in the scene and before any finger goes down.
    std::function<void(Button*)> setup;
    bool fingerDown;
    const char* picture;
    // Colour only; the test adds alpha 255 when comparing.
    Color3B tint;
};

class ButtonLookTest : public WidgetLookTest, public ::testing::WithParamInterface<ButtonLookCase> {};

TEST_P(ButtonLookTest, ShowsThePictureOfItsState) {
    const ButtonLookCase& c = GetParam();
    Button* b = place(Button::create("btn_n.png", "btn_p.png", "btn_d.png"), {100, 100});
    c.setup(b);
    // The button covers x 100..200 and y 100..140, so this is its centre. The finger stays down
    // while the frame is drawn.
    if (c.fingerDown) Director::instance().touchBegan({150, 120});
    const auto& quads = renderer.frame().quads;
    // Exactly one quad means the state's picture replaces the normal one instead of being drawn
    // over it. ASSERT stops here when the list is empty, before quads[0] is read.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, c.picture);
    EXPECT_EQ(quads[0].tint, Color4B(c.tint, 255));
    EXPECT_EQ(quads[0].size, Size(100, 40));
}

constexpr Color3B kWhite{255, 255, 255};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ButtonLookCase; failures then print the case name instead of raw bytes.
void PrintTo(const ButtonLookCase& c, std::ostream* os) {
    *os << c.name;
}

// The table fixes the precedence of the states: a button that is not bright shows the disabled
// picture even with a finger on it. Where a state has no picture of its own, the normal picture
// stands in, tinted with that state's fallback colour.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonLookTest,
    ::testing::Values(ButtonLookCase{"Normal", [](Button*) {}, false, "btn_n.png", kWhite},
                      ButtonLookCase{"Pressed", [](Button*) {}, true, "btn_p.png", kWhite},
                      ButtonLookCase{"Disabled", [](Button* b) { b->setEnabled(false); }, false, "btn_d.png", kWhite},
                      ButtonLookCase{"NotBright", [](Button* b) { b->setBright(false); }, false, "btn_d.png", kWhite},
                      ButtonLookCase{"NotBrightWhilePressed", [](Button* b) { b->setBright(false); }, true, "btn_d.png", kWhite},
                      ButtonLookCase{"DisabledWithoutDisabledPicture",
                                     [](Button* b) {
                                         b->loadTextureDisabled("");
                                         b->setEnabled(false);
                                     },
                                     false, "btn_n.png", Button::kDisabledFallbackTint},
                      ButtonLookCase{"PressedWithoutPressedPicture", [](Button* b) { b->loadTexturePressed(""); }, true,
                                     "btn_n.png", Button::kPressedFallbackTint},
                      ButtonLookCase{"BrightAgain",
                                     [](Button* b) {
                                         // Going there and back shows that setBright(false) leaves
                                         // nothing behind: picture and tint are the normal ones
                                         // again.
                                         b->setBright(false);
                                         b->setBright(true);
                                     },
                                     false, "btn_n.png", kWhite}),
    [](const auto& param) { return std::string(param.param.name); });

// The recorder stores the name of the texture, not of the frame, so both frames appear as
// "sheet.png" and only the source rectangle tells them apart: x 10 for on, x 80 for off.
TEST_F(WidgetLookTest, ButtonPicturesFromSpriteFramesDrawTheirPartOfTheSheet) {
    Texture* sheet = TextureCache::shared().addImage("sheet.png");
    SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(sheet, Rect(10, 20, 60, 30)), "ui/on.png");
    SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(sheet, Rect(80, 20, 60, 30)), "ui/off.png");
    Button* b = place(Button::create("ui/on.png", "", "", TextureType::Frame));
    // The size is that of the frame, 60 × 30, not of the 256 × 256 sheet.
    EXPECT_EQ(b->getContentSize(), Size(60, 30));
    b->loadTextureNormal("ui/off.png", TextureType::Frame); // the sound button switching
    const auto& quads = renderer.frame().quads;
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, "sheet.png");
    EXPECT_EQ(quads[0].source, Rect(80, 20, 60, 30));
}

TEST_F(WidgetLookTest, ButtonTitleIsDrawnOverThePicture) {
    Button* b = place(Button::create("btn_n.png"));
    b->setTitleText("Pause");
    renderer.frame();
    EXPECT_EQ(renderer.texts, std::vector<std::string>{"Pause"});
    // An empty title has to produce no text call at all, not a call with an empty string, which
    // would still be recorded in `texts`.
    b->setTitleText("");
    EXPECT_TRUE(renderer.frame().texts.empty());
}

// Two buttons ask for the same missing picture, yet one problem is logged. The record of reported
// names is reset in UiTest::resetCaches, so the count does not depend on tests that ran earlier.
TEST_F(WidgetLookTest, MissingPictureLeavesAnEmptyButtonReportedOnce) {
    ExpectLogProblems expected;
    Button* b = place(Button::create("nowhere.png"));
    Button* again = place(Button::create("nowhere.png"));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(renderer.frame().quads.empty());
    EXPECT_EQ(problemsMentioning("nowhere.png"), 1);
}

// --- image views ------------------------------------------------------------------------------

TEST_F(WidgetLookTest, ImageViewFollowsItsPictureUnlessSizedAndSwitchesToFrames) {
    // Only "gone.png", loaded at the end, has neither a picture nor a frame registered under its
    // name.
    ExpectLogProblems expected;
    Texture* sheet = TextureCache::shared().addImage("sheet.png");
    SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(sheet, Rect(0, 100, 40, 44)), "XIcon_ML.png");
    ImageView* v = place(ImageView::create("face.png"));
    EXPECT_EQ(v->getContentSize(), Size(50, 60));
    EXPECT_TRUE(v->loadTexture("XIcon_ML.png", TextureType::Frame));
    EXPECT_EQ(v->getContentSize(), Size(40, 44));
    auto quads = renderer.frame().quadsOf("sheet.png");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].source, Rect(0, 100, 40, 44));

    // Following must be off before the next load, or face.png would set the size back to its own
    // 50 × 60.
    v->setSizeFollowsPicture(false);
    v->setContentSize({80, 80});
    v->loadTexture("face.png");
    EXPECT_EQ(v->getContentSize(), Size(80, 80));
    quads = renderer.frame().quadsOf("face.png");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].size, Size(80, 80)) << "a sized image stretches its picture";

    // A failed load returns false and also drops the earlier picture: nothing is drawn, rather
    // than the old face.
    EXPECT_FALSE(v->loadTexture("gone.png"));
    EXPECT_TRUE(renderer.frame().quads.empty());
}

// --- text atlas -------------------------------------------------------------------------------

TEST_F(WidgetLookTest, TextAtlasDrawsOneGlyphPerCharacterFromItsCharMap) {
    // This strip is not among the pictures SetUp registers, unlike digits.png in the next test, so
    // the glyphs are drawn as quads. Cells are 14 × 20 and start at '0'.
    TextAtlas* atlas = place(TextAtlas::create("0", "digits_strip.png", 14, 20, "0"), {10, 5});
    atlas->setString("000123");
    EXPECT_EQ(atlas->getString(), "000123");
    // Six characters of 14 give 84.
    EXPECT_EQ(atlas->getContentSize(), Size(84, 20));
    auto quads = renderer.frame().quadsOf("digits_strip.png");
    ASSERT_EQ(quads.size(), 6u);
    // The source x is the character's distance from '0' times 14: '0' gives 0, '1' 14, '2' 28 and
    // '3' 42.
    const float glyphX[] = {0, 0, 0, 14, 28, 42};
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].source, Rect(glyphX[i], 0, 14, 20)) << "glyph " << i;
        EXPECT_FLOAT_EQ(quads[i].world.tx, 10 + 14.0f * float(i));
        EXPECT_FLOAT_EQ(quads[i].world.ty, 5);
    }
    atlas->setString("9");
    quads = renderer.frame().quadsOf("digits_strip.png");
    ASSERT_EQ(quads.size(), 1u);
    // '9' is nine cells in, 9 × 14 = 126. The single quad also shows that the glyphs of the longer
    // string are gone.
    EXPECT_EQ(quads[0].source.origin.x, 126);
}

// A placeholder has no digits in its pixels, so the atlas sends each character as a text line of
// its own and draws no quad from the strip.
TEST_F(WidgetLookTest, TextAtlasOnAPlaceholderStripWritesItsCharacters) {
    TextAtlas* atlas = place(TextAtlas::create("0", "digits.png", 14, 20, "0"), {10, 5});
    atlas->setString("042");
    EXPECT_TRUE(renderer.frame().quadsOf("digits.png").empty());
    EXPECT_EQ(renderer.texts, (std::vector<std::string>{"0", "4", "2"}));
}

TEST_F(WidgetLookTest, TextAtlasWithMissingCharMapKeepsItsTextAndSize) {
    ExpectLogProblems expected;
    TextAtlas* atlas = place(TextAtlas::create("12", "nomap.png", 14, 20, "0"));
    ASSERT_NE(atlas, nullptr);
    atlas->setString("345");
    EXPECT_EQ(atlas->getString(), "345");
    // The size comes from the string and the cell, 3 × 14 = 42 by 20, so it holds without a
    // picture.
    EXPECT_EQ(atlas->getContentSize(), Size(42, 20));
    EXPECT_TRUE(renderer.frame().quads.empty());
    EXPECT_EQ(problemsMentioning("nomap.png"), 1);
}

// --- loading bar ------------------------------------------------------------------------------

struct BarCase {
    const char* name;
    float percent;
    LoadingBar::Direction direction;
    float shownWidth; // points and pixels: the picture is 200 × 20 at one pixel per point
    // Left edge of the visible slice, measured from the left of the picture. It is both the source
    // x and the offset of the drawing inside the widget.
    float shownFrom;
};

class LoadingBarLookTest : public WidgetLookTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LoadingBarLookTest, DrawsThePartOfThePictureThePercentSays) {
    const BarCase& c = GetParam();
    LoadingBar* bar = place(LoadingBar::create("bar.png"), {50, 0});
    bar->setDirection(c.direction);
    bar->setPercent(c.percent);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20)) << "the widget keeps its size; only the drawing shrinks";
    auto quads = renderer.frame().quadsOf("bar.png");
    // An empty bar must draw no quad at all, not one of zero width, so this case leaves before
    // quads[0] is read.
    if (c.shownWidth == 0) {
        EXPECT_TRUE(quads.empty());
        return;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].size.width, c.shownWidth);
    EXPECT_FLOAT_EQ(quads[0].source.size.width, c.shownWidth);
    EXPECT_FLOAT_EQ(quads[0].source.origin.x, c.shownFrom);
    // The slice stays where it sits in the full bar: a quarter from the right starts at 150 and is
    // drawn at 50 + 150 = 200.
    EXPECT_FLOAT_EQ(quads[0].world.tx, 50 + c.shownFrom);
}

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name << " (" << c.percent << "%)";
}

// Direction names the side the bar is filled from. 25 from the right shows 200 × 0.25 = 50,
// starting at 200 - 50 = 150. Out of range values clamp, so 150 draws like 100 and -5 like 0.
INSTANTIATE_TEST_SUITE_P(Percents, LoadingBarLookTest,
                         ::testing::Values(BarCase{"Full", 100, LoadingBar::Direction::Left, 200, 0},
                                           BarCase{"HalfFromLeft", 50, LoadingBar::Direction::Left, 100, 0},
                                           BarCase{"QuarterFromRight", 25, LoadingBar::Direction::Right, 50, 150},
                                           BarCase{"Empty", 0, LoadingBar::Direction::Left, 0, 0},
                                           BarCase{"AboveFullClamps", 150, LoadingBar::Direction::Right, 200, 0},
                                           BarCase{"BelowEmptyClamps", -5, LoadingBar::Direction::Left, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WidgetLookTest, LoadingBarSwitchesPictureKeepingItsPercent) {
    uitest::addPicture("bossblood_4.png", 300, 10);
    LoadingBar* bar = place(LoadingBar::create("bar.png", 40));
    bar->loadTexture("bossblood_4.png");
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    auto quads = renderer.frame().quadsOf("bossblood_4.png");
    ASSERT_EQ(quads.size(), 1u);
    // 40 percent of the new 300 wide picture. A width kept from the old picture would be 80, and a
    // percent reset to full would give 300.
    EXPECT_FLOAT_EQ(quads[0].size.width, 120);
}

// --- labels, panels, cascading ----------------------------------------------------------------

TEST_F(WidgetLookTest, TextSizeFollowsItsString) {
    Text* t = place(Text::create("abc", "", 20));
    float width = t->getContentSize().width;
    // Twice the characters must measure twice the width, which holds because each character counts
    // the same.
    t->setString("abcdef");
    EXPECT_FLOAT_EQ(t->getContentSize().width, 2 * width);
    EXPECT_EQ(renderer.frame().texts, std::vector<std::string>{"abcdef"});
}

TEST_F(WidgetLookTest, PanelOpacityAndColourCascadeToItsWidgets) {
    Panel* panel = place(Panel::create());
    panel->setContentSize({200, 100});
    panel->setBackgroundColor(Color4B(0, 0, 255, 200));
    panel->setOpacity(128);
    panel->setColor({255, 0, 255});
    // Not passed to place(), since it belongs to the panel. It is added after opacity and colour
    // are set, so the cascade must also reach children that arrive later.
    Button* b = Button::create("btn_n.png");
    panel->addChild(b);
    renderer.frame();
    ASSERT_EQ(renderer.fills.size(), 1u);
    // Blue multiplied by the panel's (255, 0, 255) is still blue, so only the alpha changes.
    EXPECT_EQ(renderer.fills[0].color, Color4B(0, 0, 255, 100)); // 200 × 128 / 255
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The button's own white and full opacity take on the panel's values: 255 × 128 / 255 = 128.
    EXPECT_EQ(renderer.quads[0].tint, Color4B(255, 0, 255, 128));
}

} // namespace
