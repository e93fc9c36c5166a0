// Loading layout files: what a good file builds, look-ups in the built tree, the reader's cache
// and its release, and clear messages (never a crash) for broken files.
#include "ExpectLogProblems.h"
#include "engine/ui/UiTestSupport.h"

#include "cache/SpriteFrame.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutParser.h"
#include "ui/LoadingBar.h"
#include "ui/Panel.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

// Used in two ways: widgetFromFile loads it by this relative name, and readFixture appends the
// same name to the ui test data directory to get the raw text.
const char* kExample = "ZQV_UI/ZQV_UI_example.ExportJson";

// Registers the pictures and frames before a layout is loaded, because a picture that cannot be
// found is logged as a problem and tests here check that the problem list is empty.
class LayoutReaderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Each picture is 40 by 20. The size check on Button_back depends on these numbers, so
        // changing them here changes what that test must expect.
        for (const char* name :
             {"zanting.png", "zanting2.png", "shuzi.png", "bossblood_3.png", "bossblood_4.png", "guide_mask.png"}) {
            uitest::addPicture(name, 40, 20);
        }
        uitest::addPicture("sheet.png", 256, 256);
        Texture* sheet = TextureCache::shared().addImage("sheet.png");
        // Frames are laid side by side in the order listed, 50 points apart: x is 0, 50, 100, 150,
        // so the last one ends at 200 and fits the 256-wide sheet. The order matters, since the
        // example test recognises dazhao3 by its rectangle starting at x = 100.
        int x = 0;
        for (const char* frame :
             {"mainScene/dazhao.png", "mainScene/dazhao2.png", "mainScene/dazhao3.png", "mainScene/XIcon_ML.png"}) {
            SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(sheet, Rect(float(x), 0, 50, 50)), frame);
            x += 50;
        }
    }
};

// Returns the file's bytes unchanged; binary mode prevents any newline translation. A file that
// cannot be opened gives an empty string rather than an error, so a caller has to check the size
// before relying on the text.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ZQV_TEST_DATA) + "/ui/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- a good file ------------------------------------------------------------------------------

TEST_F(LayoutReaderTest, ExampleFileBuildsEveryWidgetAsAuthored) {
    Widget* root = LayoutReader::shared().widgetFromFile(kExample);
    ASSERT_NE(root, nullptr);
    // The message calls front() on a list that should be empty. That works because the streamed
    // part of a gtest assertion is evaluated only when the assertion fails, and then the list has
    // an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();

    // One row per widget in the example file. The kind is compared with what className() returns
    // at run time.
    struct Expect {
        const char* name;
        const char* kind;
        int tag;
    };
    // These eleven rows cover the whole file: the truncation test at the end expects a widgetCount
    // of 11 for the same layout. A widget added to the layout needs a row here and a higher count
    // there.
    for (const Expect& e :
         {Expect{"root", "Panel", 1}, Expect{"Button_back", "Button", 10}, Expect{"Button_dazhao", "Button", 11},
          Expect{"XIcon", "ImageView", 12}, Expect{"LabelAtlas_dazhao", "TextAtlas", 13}, Expect{"Label_money", "Text", 14},
          Expect{"bossLv", "Panel", 20}, Expect{"bloodDown", "ImageView", 21}, Expect{"blood", "LoadingBar", 22},
          Expect{"Label_bossLv", "Text", 23}, Expect{"Panel_guide1", "Panel", 30}}) {
        Widget* w = seekWidgetByName(root, e.name);
        // Fatal, unlike the checks after it, because the next lines dereference w. It leaves the
        // whole test, not just this turn of the loop.
        ASSERT_NE(w, nullptr) << e.name;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(w->className(), e.kind) << e.name;
        EXPECT_EQ(w->getTag(), e.tag) << e.name;
    }

    // The root is sized as the layout says and keeps its bottom-left anchor.
    EXPECT_EQ(root->getContentSize(), Size(480, 800));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(root->isTouchEnabled());

    // The static casts from here on are unchecked and rest on the kinds listed in the table above.
    // If a widget changes kind in the layout, both its row and its cast must change.
    auto* back = static_cast<Button*>(seekWidgetByName(root, "Button_back"));
    EXPECT_EQ(back->getPosition(), Vec2(440, 760));
    EXPECT_EQ(back->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(back->getLocalZOrder(), 5);
    EXPECT_TRUE(back->isTouchEnabled()) << "buttons take touches unless the layout says otherwise";
    EXPECT_EQ(back->getContentSize(), Size(40, 20)) << "size follows the normal picture";
    EXPECT_EQ(back->getTitleText(), "II");
    EXPECT_FLOAT_EQ(back->getTitleFontSize(), 18);
    EXPECT_EQ(back->getTitleColor(), (Color3B{0xff, 0xe0, 0x80}));

    auto* bomb = static_cast<Button*>(seekWidgetByName(root, "Button_dazhao"));
    // Frame means the picture came from the sprite frame cache filled in SetUp, not from a picture
    // file of its own.
    EXPECT_EQ(bomb->getNormalPicture().getType(), TextureType::Frame);
    ASSERT_TRUE(bomb->getDisabledPicture().isLoaded());
    // x = 100 is the third frame registered in SetUp (2 * 50), which shows that the disabled state
    // got its own frame and not the normal one.
    EXPECT_EQ(bomb->getDisabledPicture().getFrame()->getRect(), Rect(100, 0, 50, 50));
    // Bright and enabled are separate states: this button is not bright, yet still counts as
    // enabled.
    EXPECT_FALSE(bomb->isBright());
    EXPECT_TRUE(bomb->isEnabled());

    EXPECT_FLOAT_EQ(seekWidgetByName(root, "XIcon")->getScaleX(), 0.8f);
    auto* atlas = static_cast<TextAtlas*>(seekWidgetByName(root, "LabelAtlas_dazhao"));
    EXPECT_EQ(atlas->getString(), "3");
    EXPECT_EQ(atlas->getAnchorPoint(), Vec2(0, 0.5f));
    auto* money = static_cast<Text*>(seekWidgetByName(root, "Label_money"));
    EXPECT_EQ(money->getString(), "000000");
    EXPECT_EQ(money->getColor(), (Color3B{0xff, 0xd7, 0x00}));

    auto* boss = static_cast<Panel*>(seekWidgetByName(root, "bossLv"));
    EXPECT_FALSE(boss->isVisible());
    EXPECT_TRUE(boss->isClippingEnabled());
    // The colour is optional, so its presence is asserted before it is dereferenced on the next
    // line.
    ASSERT_TRUE(boss->getBackgroundColor().has_value());
    EXPECT_EQ(*boss->getBackgroundColor(), Color4B(0, 0, 0, 0x80));
    // No picture or frame registered in SetUp measures 280 by 16, so this size can only come from
    // the layout.
    EXPECT_EQ(seekWidgetByName(root, "bloodDown")->getContentSize(), Size(280, 16)) << "a sized image stretches";
    auto* blood = static_cast<LoadingBar*>(seekWidgetByName(root, "blood"));
    EXPECT_FLOAT_EQ(blood->getPercent(), 100);
    EXPECT_EQ(blood->getLocalZOrder(), 1);
    Widget* bossLabel = seekWidgetByName(root, "Label_bossLv");
    EXPECT_EQ(bossLabel->getOpacity(), 230);
    EXPECT_FLOAT_EQ(bossLabel->getRotation(), -10);
    // The two axes differ, so this also shows that a layout can scale x and y separately.
    EXPECT_FLOAT_EQ(bossLabel->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bossLabel->getScaleY(), 1);

    auto* guide = static_cast<Panel*>(seekWidgetByName(root, "Panel_guide1"));
    EXPECT_TRUE(guide->isTouchEnabled());
    EXPECT_EQ(guide->getBackgroundImage().getName(), "guide_mask.png");
    EXPECT_EQ(guide->getOpacity(), 160);
}

TEST_F(LayoutReaderTest, NamesAreFoundAnywhereAndTagsAmongAPanelsChildren) {
    Scene* scene = startScene();
    Widget* root = LayoutReader::shared().widgetFromFile(kExample);
    ASSERT_NE(root, nullptr);
    // getChildByTag looks only at direct children, while the seek functions walk the whole
    // subtree. Tag 22 shows the difference: it is null from the root but found from boss, its
    // parent.
    Node* boss = root->getChildByTag(20);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getName(), "bossLv");
    EXPECT_EQ(root->getChildByTag(22), nullptr) << "the bar is a grandchild";
    EXPECT_EQ(boss->getChildByTag(22), seekWidgetByName(root, "blood"));
    EXPECT_EQ(seekWidgetByTag(root, 23), seekWidgetByName(root, "Label_bossLv"));
    // The search includes the node it starts from, so a root can be found through itself.
    EXPECT_EQ(seekWidgetByName(root, "root"), root);
    EXPECT_EQ(seekWidgetByName(boss, "Button_back"), nullptr) << "a search stays inside its subtree";
    EXPECT_EQ(seekWidgetByName(root, "nothing"), nullptr);
    EXPECT_EQ(seekWidgetByTag(root, 999), nullptr);

    // Found through a non-widget ancestor too: the game searches its own layers.
    scene->addChild(root);
    EXPECT_EQ(seekWidgetByName(scene, "blood"), boss->getChildByTag(22));
}

// The reader caches what it read from the file, not the widgets, so two loads of one file must
// share no node, neither at the root nor further down.
TEST_F(LayoutReaderTest, EachLoadIsANewTreeThatTheGameOwns) {
    Scene* scene = startScene();
    Widget* a = LayoutReader::shared().widgetFromFile(kExample);
    Widget* b = LayoutReader::shared().widgetFromFile(kExample);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(seekWidgetByName(a, "blood"), seekWidgetByName(b, "blood"));
    // Only a is added to the scene. After the next step b is gone, so neither b nor its children
    // may be used below this point.
    scene->addChild(a, 10000);
    step(2); // the pool drains: the unadded tree goes, the added one stays
    // The one reference left is the scene's. A higher count would mean that something else, such
    // as the reader, still held the tree and would keep it alive after the scene let go.
    EXPECT_EQ(a->referenceCount(), 1u);
    EXPECT_EQ(seekWidgetByName(scene, "Label_money")->getParent(), a);
}

// --- the cache --------------------------------------------------------------------------------

class LayoutCacheTest : public LayoutReaderTest {
protected:
    // The base SetUp runs first, so the search path is added to an engine that is already set up.
    // TearDown goes the other way round and removes the directory before the base cleans up.
    void SetUp() override {
        LayoutReaderTest::SetUp();
        // A directory of its own: CTest runs the cases of this fixture in parallel processes.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "zqv_layout_cache_XXXXXX").string();
        // mkdtemp creates the directory and overwrites the six X characters in place with a unique
        // suffix, so it needs a writable string and not a literal.
        dir = mkdtemp(pattern.data());
        // Makes a bare name such as cached.ExportJson resolve to the file in this directory.
        FileUtils::shared().addSearchPath(dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        LayoutReaderTest::TearDown();
    }
    // Replaces the cached file with a one-panel layout; write("first") produces {"root": {"type":
    // "Panel", "name": "first"}}. The temporary stream is closed at the end of the statement, so
    // the file is complete before the next load. The name is inserted without escaping and must
    // not contain quotes or backslashes.
    void write(const std::string& rootName) {
        std::ofstream(dir / "cached.ExportJson") << R"({"root": {"type": "Panel", "name": ")" << rootName << R"("}})";
    }
    // The root's name tells which version of the file a load used. A failed load gives "(null)",
    // so a comparison fails with readable text instead of dereferencing null.
    std::string loadedRootName() {
        Widget* w = LayoutReader::shared().widgetFromFile("cached.ExportJson");
        return w ? w->getName() : "(null)";
    }
    std::filesystem::path dir;
};

TEST_F(LayoutCacheTest, SecondLoadUsesTheCachedDataUntilTheReaderIsDestroyed) {
    write("first");
    EXPECT_EQ(loadedRootName(), "first");
    EXPECT_TRUE(LayoutReader::shared().isCached("cached.ExportJson"));
    // The file on disk now differs from the cached data, so the name returned next tells whether
    // the reader went back to disk.
    write("second");
    EXPECT_EQ(loadedRootName(), "first") << "the file is not read again";
    // With the file gone, a load can succeed only from the cache. The check at the end that no
    // problem was logged covers this load too.
    std::filesystem::remove(dir / "cached.ExportJson");
    EXPECT_EQ(loadedRootName(), "first");

    LayoutReader::destroyInstance();
    // shared() works after destroyInstance and gives a reader with an empty cache, so the same
    // calls can be used before and after the renewal.
    EXPECT_FALSE(LayoutReader::shared().isCached("cached.ExportJson"));
    EXPECT_EQ(LayoutReader::shared().cachedFileCount(), 0u);
    write("second");
    EXPECT_EQ(loadedRootName(), "second");
    EXPECT_TRUE(problems.empty());
}

// Widgets must not depend on the reader's cached data once they are built. Both the tree and its
// touch handling are tried after the reader has gone.
TEST_F(LayoutCacheTest, TreesBuiltBeforeTheReaderIsDestroyedKeepWorking) {
    uitest::addPicture("btn.png", 100, 40);
    std::ofstream(dir / "button.ExportJson") << R"({"root": {"type": "Panel", "size": [480, 800], "children": [
               {"type": "Button", "name": "b", "pos": [240, 400], "normal": "btn.png"}]}})";
    Scene* scene = startScene();
    Widget* root = LayoutReader::shared().widgetFromFile("button.ExportJson");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    LayoutReader::destroyInstance(); // as the battle scene does when it exits
    int ended = 0;
    // Counts only Ended: the comparison adds 0 for Began and 1 for Ended, so one tap gives exactly
    // 1. The listener refers to the local counter, so no touch may reach this button after the
    // test body returns.
    seekWidgetByName(root, "b")->addTouchEventListener(
        [&](Ref*, Widget::TouchEventType t) { ended += t == Widget::TouchEventType::Ended; });
    // Both touches hit the button's own pos. The root has no pos in the layout and is added
    // straight to the scene, so the button's coordinates serve as touch coordinates.
    Director::instance().touchBegan({240, 400});
    Director::instance().touchEnded({240, 400});
    EXPECT_EQ(ended, 1);
}

// --- broken files -----------------------------------------------------------------------------

TEST_F(LayoutReaderTest, BrokenFileFailsWithOneMessageNamingFileAndPlaceUntilTheReaderIsRenewed) {
    ExpectLogProblems expected;
    const char* file = "ZQV_UI/ZQV_UI_broken.ExportJson";
    EXPECT_EQ(LayoutReader::shared().widgetFromFile(file), nullptr);
    // The repeat is deliberate: a failure is remembered like a success, so the second call returns
    // null again without adding a second message.
    EXPECT_EQ(LayoutReader::shared().widgetFromFile(file), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file), std::string::npos) << problems[0];
    // Indices count from zero, so this is the x value of the root's second child.
    EXPECT_NE(problems[0].find("root.children[1].pos[0]: expected a number"), std::string::npos) << problems[0];
    LayoutReader::destroyInstance();
    EXPECT_EQ(LayoutReader::shared().widgetFromFile(file), nullptr);
    // One message from each reader: destroying the reader also drops the remembered failure.
    EXPECT_EQ(problems.size(), 2u) << "a new reader reads the file again";
}

TEST_F(LayoutReaderTest, MissingFileIsReportedOnceByName) {
    ExpectLogProblems expected;
    EXPECT_EQ(LayoutReader::shared().widgetFromFile("ZQV_UI/none.ExportJson"), nullptr);
    EXPECT_EQ(LayoutReader::shared().widgetFromFile("ZQV_UI/none.ExportJson"), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("ZQV_UI/none.ExportJson"), std::string::npos) << problems[0];
}

// Unlike a syntax or shape error, a lost picture does not fail the load. The widget is built
// without its picture, so look-ups by tag or name still work.
TEST_F(LayoutReaderTest, MissingPictureIsReportedOnceAndItsWidgetStillExists) {
    ExpectLogProblems expected;
    for (int i = 0; i < 2; ++i) {
        Widget* root = LayoutReader::shared().widgetFromFile("ZQV_UI/ZQV_UI_lostPicture.ExportJson");
        ASSERT_NE(root, nullptr);
        // The dynamic cast gives null both for a missing child and for one of another type, so the
        // single assertion below covers both.
        auto* lost = dynamic_cast<ImageView*>(root->getChildByTag(3));
        ASSERT_NE(lost, nullptr);
        EXPECT_FALSE(lost->getPicture().isLoaded());
        EXPECT_EQ(lost->getName(), "lost");
    }
    // Two trees were built but only one message was logged. The next check shows that this one is
    // about the lost picture and not some other problem.
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(problemsMentioning("lost.png"), 1);
}

// One input for the parameterised test below. The name also becomes the end of the gtest test
// name, so it must be unique and made of letters and digits.
struct BrokenCase {
    const char* name;
    std::string text;
    std::vector<std::string> fragments; // each must appear in the message
};

// Wraps one innermost panel in depth further panels, giving depth + 1 widgets on as many levels.
// nested(0) is a lone root, and nested(40) has 41 levels, well past the limit of 32.
std::string nested(int depth) {
    std::string s = R"({"root": )";
    for (int i = 0; i < depth; ++i) s += R"({"type": "Panel", "children": [)";
    s += R"({"type": "Panel"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "}";
}

// Builds a root with the given number of panels, each holding childrenEach empty panels: 1 +
// panels + panels * childrenEach widgets. (1, 300) breaks the limit of 256 children in one panel.
// (20, 256) keeps every child list within that limit but comes to 1 + 20 + 5120 = 5141 widgets, so
// only the limit of 4096 in total can stop it.
std::string panelWithChildren(int panels, int childrenEach) {
    std::string s = R"({"root": {"type": "Panel", "children": [)";
    for (int p = 0; p < panels; ++p) {
        s += std::string(p ? "," : "") + R"({"type": "Panel", "children": [)";
        // The comma goes before each entry except the first, so no list ends in a trailing comma,
        // which would be a syntax error and hide the limit being tested.
        for (int c = 0; c < childrenEach; ++c) s += std::string(c ? "," : "") + R"({"type": "Panel"})";
        s += "]}";
    }
    return s + "]}}";
}

// Puts the widget under test at root.children[0], the place its error messages must name. The
// members are raw JSON without braces and follow the name directly, so they must not be empty or
// contain another name, which would be reported as a duplicate.
std::string child(const std::string& members) {
    return R"({"root": {"type": "Panel", "children": [{"name": "x", )" + members + "}]}}";
}

// Adding WithParamInterface to the usual fixture keeps the engine set-up of UiTest while giving
// each case its own test.
class BrokenLayoutTest : public UiTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLayoutTest, FailsWithTheFileThePlaceAndTheReason) {
    const BrokenCase& c = GetParam();
    LayoutData data;
    std::string error;
    EXPECT_FALSE(LayoutReader::parseText(c.text, "bad.ExportJson", data, error));
    // rfind with position 0 can match only at the very start, so this means "begins with the file
    // name".
    EXPECT_EQ(error.rfind("bad.ExportJson", 0), 0u) << error;
    // The fragments are checked separately, so a case can require the place and the reason without
    // fixing the full wording between them.
    for (const std::string& f : c.fragments)
        EXPECT_NE(error.find(f), std::string::npos) << "missing \"" << f << "\" in: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(data.widgetCount, 0u) << "a failed parse leaves no half-read data";
}

// gtest finds this through the argument's namespace and uses it to print the parameter; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLayoutTest,
    ::testing::Values(
        // JSON syntax: line:column from the parser.
        BrokenCase{"Empty", "", {"bad.ExportJson:1:1:"}},
        BrokenCase{"Truncated", "{\"root\": {\"type\": \"Panel\",\n  \"children\": [", {"bad.ExportJson:2:"}},
        BrokenCase{"NotJson", "<layout/>", {"bad.ExportJson:1:1:"}},
        BrokenCase{"InvalidUtf8", "{\"root\": {\"type\": \"Panel\", \"name\": \"\xff\xfe\"}}", {"bad.ExportJson:1:"}},
        BrokenCase{"HostileExponent", child(R"("type": "Panel", "pos": [1e99999, 0])"), {"exponent"}},
        // The file's shape.
        BrokenCase{"TopLevelArray", "[]", {"(top)", "expected an object"}},
        BrokenCase{"MissingRoot", R"({"size": [480, 800]})", {"root: missing"}},
        BrokenCase{"RootNotAnObject", R"({"root": 5})", {"root: expected a widget object"}},
        BrokenCase{"UnknownTopMember", R"({"root": {"type": "Panel"}, "widgets": []})", {"widgets: unknown member"}},
        BrokenCase{"WrongVersion", R"({"version": 2, "root": {"type": "Panel"}})", {"version: expected 1"}},
        BrokenCase{"LayoutSizeZero", R"({"size": [0, 800], "root": {"type": "Panel"}})", {"size: width and height"}},
        BrokenCase{"ChildrenNotAnArray", R"({"root": {"type": "Panel", "children": {}}})", {"root.children: expected an array"}},
        BrokenCase{
            "ChildNotAnObject", R"({"root": {"type": "Panel", "children": [1]}})", {"root.children[0]: expected a widget"}},
        // Widget types and members.
        BrokenCase{"MissingType", R"({"root": {"name": "r"}})", {"root.type: missing"}},
        BrokenCase{"UnknownType", child(R"("type": "Slider")"), {"root.children[0].type", "unknown widget type \"Slider\""}},
        BrokenCase{"TypeNotAString", child(R"("type": 3)"), {"root.children[0].type: expected a string"}},
        BrokenCase{"UnknownMember",
                   child(R"("type": "Button", "normal": "a.png", "picture": "b.png")"),
                   {"root.children[0].picture: unknown member for a Button"}},
        BrokenCase{
            "SizeOnALabel", child(R"("type": "Label", "size": [10, 10])"), {"root.children[0].size: unknown member for a Label"}},
        BrokenCase{"DuplicateMember", child(R"("type": "Panel", "tag": 1, "tag": 2)"), {"root.children[0].tag: appears twice"}},
        BrokenCase{"ControlCharacterInMemberName", child("\"type\": \"Panel\", \"a\\u0001b\": 1"), {"a\\x01b: unknown member"}},
        BrokenCase{
            "PosWrongType", child(R"("type": "ImageView", "pos": ["left", 10])"), {"root.children[0].pos[0]: expected a number"}},
        BrokenCase{"PosNotAPair", child(R"("type": "ImageView", "pos": [1])"), {"root.children[0].pos: expected [x, y]"}},
        BrokenCase{"PosFarAway",
                   child(R"("type": "ImageView", "pos": [1e300, 0])"),
                   {"root.children[0].pos[0]: expected a number from"}},
        BrokenCase{"TagNotWhole", child(R"("type": "Panel", "tag": 1.5)"), {"root.children[0].tag: expected a whole number"}},
        BrokenCase{"NameNotAString", R"({"root": {"type": "Panel", "name": 7}})", {"root.name: expected a string"}},
        BrokenCase{"NameTooLong",
                   R"({"root": {"type": "Panel", "name": ")" + std::string(300, 'n') + R"("}})",
                   {"root.name: longer than"}},
        BrokenCase{"VisibleNotABool",
                   child(R"("type": "Panel", "visible": "yes")"),
                   {"root.children[0].visible: expected true or false"}},
        BrokenCase{"ScaleWrongShape",
                   child(R"("type": "Panel", "scale": [1, 2, 3])"),
                   {"root.children[0].scale: expected a number or [sx, sy]"}},
        BrokenCase{
            "OpacityOutOfRange", child(R"("type": "Panel", "opacity": 300)"), {"root.children[0].opacity: expected 0 to 255"}},
        BrokenCase{
            "BadColour", child(R"("type": "Label", "color": "red")"), {"root.children[0].color", "expected a colour", "\"red\""}},
        BrokenCase{
            "ColourWithAlphaWhereNoneIsAllowed", child(R"("type": "Label", "color": "#ffffff80")"), {"root.children[0].color"}},
        BrokenCase{"BadBackgroundColour",
                   child(R"("type": "Panel", "backgroundColor": "#12345g")"),
                   {"root.children[0].backgroundColor"}},
        BrokenCase{"UnknownSource",
                   child(R"("type": "ImageView", "source": "url")"),
                   {"root.children[0].source", "\"file\" or \"frame\""}},
        BrokenCase{
            "ButtonWithoutPictureOrSize", child(R"("type": "Button", "title": "Go")"), {"root.children[0]: a button needs"}},
        BrokenCase{"FontSizeZero", child(R"("type": "Label", "fontSize": 0)"), {"root.children[0].fontSize"}},
        BrokenCase{"PercentAboveFull", child(R"("type": "LoadingBar", "percent": 150)"), {"root.children[0].percent"}},
        BrokenCase{
            "UnknownDirection", child(R"("type": "LoadingBar", "direction": "up")"), {"root.children[0].direction", "\"up\""}},
        BrokenCase{"AtlasWithoutCharMap",
                   child(R"("type": "TextAtlas", "itemWidth": 14, "itemHeight": 20)"),
                   {"root.children[0].charMap: missing"}},
        BrokenCase{"AtlasWithoutItemWidth",
                   child(R"("type": "TextAtlas", "charMap": "d.png", "itemHeight": 20)"),
                   {"root.children[0].itemWidth: missing"}},
        BrokenCase{"AtlasItemWidthZero",
                   child(R"("type": "TextAtlas", "charMap": "d.png", "itemWidth": 0, "itemHeight": 20)"),
                   {"root.children[0].itemWidth: expected 1 to 1024"}},
        BrokenCase{"AtlasStartCharTwoLong",
                   child(R"("type": "TextAtlas", "charMap": "d.png", "itemWidth": 1, "itemHeight": 1, "startChar": "01")"),
                   {"root.children[0].startChar"}},
        // Limits.
        BrokenCase{"TooDeep", nested(40), {"nested deeper than 32"}},
        BrokenCase{"TooManyChildren", panelWithChildren(1, 300), {"root.children[0].children: more than 256 children"}},
        BrokenCase{"TooManyWidgets", panelWithChildren(20, 256), {"more than 4096 widgets"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The other side of the TooDeep case: nested(n) has n + 1 levels, so kMaxDepth - 1 lands exactly
// on the limit. There is one widget on each level, so the count equals the depth.
TEST_F(LayoutReaderTest, DeepestAllowedNestingStillLoads) {
    LayoutData data;
    std::string error;
    EXPECT_TRUE(LayoutReader::parseText(nested(LayoutParser::kMaxDepth - 1), "deep.ExportJson", data, error)) << error;
    EXPECT_EQ(data.widgetCount, size_t(LayoutParser::kMaxDepth));
}

TEST_F(LayoutReaderTest, EveryTruncationOfAGoodFileFailsCleanly) {
    std::string text = readFixture(kExample);
    // Guards against an unreadable or nearly empty fixture, with which the loop below would test
    // little or nothing.
    ASSERT_GT(text.size(), 100u);
    // Every prefix tried lacks the last closing brace and is therefore incomplete. Going past that
    // brace would leave out only trailing characters such as a newline, and the text would parse
    // as a whole layout.
    size_t end = text.find_last_of('}');
    for (size_t n = 0; n < end; ++n) {
        LayoutData data;
        std::string error;
        // Fatal, so the first bad length stops the test instead of repeating the failure for each
        // longer prefix. The streamed n says where the text was cut.
        ASSERT_FALSE(LayoutReader::parseText(text.substr(0, n), "cut.ExportJson", data, error)) << n;
        ASSERT_EQ(error.rfind("cut.ExportJson:", 0), 0u) << error;
    }
    LayoutData data;
    std::string error;
    // The uncut text must parse, which shows that the failures above came from the cuts and not
    // from the fixture itself.
    EXPECT_TRUE(LayoutReader::parseText(text, "whole.ExportJson", data, error)) << error;
    EXPECT_EQ(data.widgetCount, 11u);
    // The design size comes from the layout's top-level size member, which is separate from the
    // size of the root widget.
    EXPECT_EQ(data.designSize, Size(480, 800));
}

} // namespace
