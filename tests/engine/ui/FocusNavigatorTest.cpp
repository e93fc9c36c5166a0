// Key and pad navigation between the buttons of the running scene: reading order, which buttons
// take part, moving and wrapping, confirming through the touch callback, keys a listener keeps,
// and pad keys meaning what their keyboard twins mean.
#include "engine/ui/UiTestSupport.h"

#include "input/Event.h"
#include "input/EventDispatcher.h"
#include "ui/Button.h"
#include "ui/FocusNavigator.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

// Two rows of two, a row of one lower down given out of order, one hidden, one disabled for
// touch, an image that takes touches but is no button: "b" sits 6 points lower than "a" but in
// the same row.
const char* kLayout = R"({
  "size": [480, 800],
  "root": { "type": "Panel", "name": "root",
    "children": [
      { "type": "Button", "name": "bottom", "pos": [240, 200], "normal": "btn.png" },
      { "type": "Button", "name": "b", "pos": [360, 594], "normal": "btn.png" },
      { "type": "Button", "name": "a", "pos": [120, 600], "normal": "btn.png" },
      { "type": "Button", "name": "d", "pos": [360, 450], "normal": "btn.png" },
      { "type": "Button", "name": "c", "pos": [120, 450], "normal": "btn.png" },
      { "type": "Button", "name": "hidden", "pos": [240, 700], "normal": "btn.png", "visible": false },
      { "type": "Button", "name": "off", "pos": [240, 300], "normal": "btn.png" },
      { "type": "ImageView", "name": "picture", "pos": [240, 350], "picture": "btn.png", "touchEnabled": true } ] } })";

class FocusNavigatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        uitest::addPicture("btn.png", 100, 40);
        scene = startScene();
        root = fromText(kLayout);
        scene->addChild(root);
        seekWidgetByName(root, "off")->setTouchEnabled(false);
        for (const char* name : {"a", "b", "c", "d", "bottom"}) {
            seekWidgetByName(root, name)->addTouchEventListener([this, name](Ref*, Widget::TouchEventType type) {
                if (type == Widget::TouchEventType::Ended) pressed.push_back(name);
            });
        }
        FocusNavigator::install();
        FocusNavigator::shared().clear();
    }
    void TearDown() override {
        FocusNavigator::shared().clear();
        Director::instance().setUnhandledKeyHandler(nullptr);
        UiTest::TearDown();
    }
    static void key(KeyCode code) {
        Director::instance().keyPressed(code);
        Director::instance().keyReleased(code);
    }
    std::string focused() const {
        Widget* w = FocusNavigator::shared().focused();
        return w ? w->getName() : "";
    }
    Scene* scene = nullptr;
    Widget* root = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(FocusNavigatorTest, OrderIsReadingOrderOfTheButtonsATouchCouldPress) {
    std::vector<std::string> names;
    for (Widget* w : FocusNavigator::focusOrder(scene)) names.push_back(w->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "bottom"}));
    seekWidgetByName(root, "c")->setEnabled(false);
    seekWidgetByName(root, "hidden")->setVisible(true);
    names.clear();
    for (Widget* w : FocusNavigator::focusOrder(scene)) names.push_back(w->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"hidden", "a", "b", "d", "bottom"}));
}

TEST_F(FocusNavigatorTest, KeysMoveWrapAndConfirmThroughTheTouchCallback) {
    struct Step {
        KeyCode key;
        const char* focus;
    };
    // The first key only shows the focus: Down on the first button, Up on the last.
    const Step steps[] = {
        {KeyCode::Down, "a"},      {KeyCode::Right, "b"}, {KeyCode::Tab, "c"},     {KeyCode::Down, "d"},
        {KeyCode::Down, "bottom"}, {KeyCode::Down, "a"},  {KeyCode::Up, "bottom"}, {KeyCode::Left, "d"},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), s.focus) << "after key " << int(s.key);
    }
    EXPECT_TRUE(FocusNavigator::shared().focused()->isFocused());
    EXPECT_TRUE(pressed.empty());
    key(KeyCode::Enter);
    key(KeyCode::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"d", "d"}));

    FocusNavigator::shared().clear();
    Director::instance().keyPressed(KeyCode::Up); // fresh: Up shows the last
    EXPECT_EQ(focused(), "bottom");
}

TEST_F(FocusNavigatorTest, PadKeysMeanTheirKeyboardTwins) {
    key(KeyCode::PadDown);
    key(KeyCode::PadRight);
    EXPECT_EQ(focused(), "b");
    key(KeyCode::PadA);
    EXPECT_EQ(pressed, (std::vector<std::string>{"b"}));
    EXPECT_EQ(Director::instance().getInputDevice(), InputDevice::Pad);
}

TEST_F(FocusNavigatorTest, AButtonThatCannotTakeATouchIsNotPressedAndAKeyAListenerKeepsIsNotNavigation) {
    key(KeyCode::Down);
    ASSERT_EQ(focused(), "a");
    Widget* a = seekWidgetByName(root, "a");
    a->setTouchEnabled(false); // the focused button went: the next key shows the focus anew
    key(KeyCode::Enter);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(focused(), "b");
    EXPECT_FALSE(a->press());

    auto* keeper = EventListenerKeyboard::create();
    keeper->onKeyPressed = [](KeyCode, Event* e) { e->stopPropagation(); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keeper, scene);
    key(KeyCode::Down);
    key(KeyCode::Enter);
    EXPECT_EQ(focused(), "b");
    EXPECT_TRUE(pressed.empty());
}

} // namespace
