// How widgets take part in touch dispatch: phases, highlight, swallowing, order, clipping, and
// widgets removed or moved while touches go on.
#include "engine/ui/UiTestSupport.h"

#include "input/EventDispatcher.h"
#include "scene/Layer.h"
#include "ui/Button.h"
#include "ui/Panel.h"

#include <functional>
#include <ostream>

using namespace engine;
using namespace engine::ui;
using uitest::RecordingRenderer;
using uitest::UiTest;

namespace {

// A full-screen panel holding the box panel (100, 300, 280 × 200), which holds the button "ok"
// centred at world (240, 400), 100 × 40: x 190..290, y 380..420.
const char* kLayout = R"({
  "size": [480, 800],
  "root": { "type": "Panel", "name": "root",
    "children": [
      { "type": "Panel", "name": "box", "tag": 5, "pos": [100, 300], "size": [280, 200],
        "children": [
          { "type": "Button", "name": "ok", "tag": 10, "pos": [140, 100],
            "normal": "btn_n.png", "pressed": "btn_p.png", "disabled": "btn_d.png" } ] } ] } })";

// Centre of the button: the box at (100, 300) plus the button's (140, 100).
const Vec2 kInside{240, 400};
// Still on the button, 10 short of its right and top edges, yet distinct from kInside so that
// recorded positions can be told apart.
const Vec2 kInsideToo{280, 410};
// Same x as the button's centre, but 80 above its top edge at y 420.
const Vec2 kOutside{240, 500};

// Gives the recorded events readable names. There is no default label, so compilers that check
// enum switches can point out a phase added later.
const char* phase(Widget::TouchEventType t) {
    switch (t) {
    case Widget::TouchEventType::Began:
        return "Began";
    case Widget::TouchEventType::Moved:
        return "Moved";
    case Widget::TouchEventType::Ended:
        return "Ended";
    case Widget::TouchEventType::Canceled:
        return "Canceled";
    }
    return "?";
}

// Sends touches through the Director at a layout that lies over a touch-claiming layer. `events`
// collects what the widgets report and `beneath` what gets past them, so a test can tell a
// swallowed touch from a shared or ignored one by comparing the two lists.
class WidgetTouchTest : public UiTest {
protected:
    // The pictures must be registered before fromText builds the buttons that name them, and after
    // the base SetUp, which empties the catalog.
    void SetUp() override {
        UiTest::SetUp();
        uitest::addPicture("btn_n.png", 100, 40);
        uitest::addPicture("btn_p.png", 100, 40);
        uitest::addPicture("btn_d.png", 100, 40);
        scene = startScene();
        // The battle's steering layer: claims every touch, below the layout.
        steering = Layer::create();
        // Order 0 against 10 for the layout puts this layer behind it, so the widgets are offered
        // a touch first.
        scene->addChild(steering, 0);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // Returning true claims the touch; without the claim onTouchEnded would not be called for
        // it.
        l->onTouchBegan = [this](Touch*, Event*) {
            beneath.push_back("Began");
            return true;
        };
        l->onTouchEnded = [this](Touch*, Event*) { beneath.push_back("Ended"); };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, steering);
        root = fromText(kLayout);
        scene->addChild(root, 10);
        // The cast is unchecked and relies on the types given in kLayout. A missing name yields
        // null, which the ASSERT lines below catch.
        box = static_cast<Panel*>(seekWidgetByName(root, "box"));
        ok = static_cast<Button*>(seekWidgetByName(root, "ok"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(ok, nullptr);
        record(ok);
        record(box);
    }
    // A widget holds one touch callback, so a test that adds its own replaces this one and has to
    // fill `events` itself. Names go in front of the phase because `ok`, `box` and others share
    // the list.
    void record(Widget* w) {
        w->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
            events.push_back(static_cast<Widget*>(sender)->getName() + "." + phase(type));
        });
    }
    // No move in between, so a tap that hits a widget gives Began and Ended without Moved.
    static void tap(Vec2 p) {
        Director::instance().touchBegan(p);
        Director::instance().touchEnded(p);
    }
    // Draws a new frame, so the answer reflects the button's state now. The rfind with position 0
    // is a prefix test; the first match in draw order wins, and an empty string means no button
    // picture was drawn.
    std::string drawnButtonPicture() {
        for (const auto& q : renderer.frame().quads) {
            if (q.texture.rfind("btn_", 0) == 0) return q.texture;
        }
        return "";
    }

    Scene* scene = nullptr;
    Layer* steering = nullptr;
    Widget* root = nullptr;
    Panel* box = nullptr;
    // A plain pointer into the layout. Once removed from its parent the button may be released, so
    // a test that goes on using it must hold a reference.
    Button* ok = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> beneath;
    RecordingRenderer renderer;
};

TEST_F(WidgetTouchTest, ButtonReportsBeganEachMoveAndEndedWhenReleasedInsideShowingPressedWhileHeld) {
    EXPECT_EQ(drawnButtonPicture(), "btn_n.png");
    Director::instance().touchBegan(kInside);
    EXPECT_TRUE(ok->isHighlighted());
    EXPECT_EQ(drawnButtonPicture(), "btn_p.png");
    step(3); // holding across frames changes nothing
    // Two moves give two Moved events; the frames stepped above add none.
    Director::instance().touchMoved(kInsideToo);
    Director::instance().touchMoved(kInside);
    EXPECT_EQ(drawnButtonPicture(), "btn_p.png");
    Director::instance().touchEnded(kInsideToo);
    EXPECT_FALSE(ok->isHighlighted());
    EXPECT_EQ(drawnButtonPicture(), "btn_n.png");
    EXPECT_EQ(events, (std::vector<std::string>{"ok.Began", "ok.Moved", "ok.Moved", "ok.Ended"}));
    // Moves do not shift the began position, and the end position is the point of release even
    // though no move led there.
    EXPECT_EQ(ok->getTouchBeganPosition(), kInside);
    EXPECT_EQ(ok->getTouchEndPosition(), kInsideToo);
    EXPECT_TRUE(beneath.empty());
}

TEST_F(WidgetTouchTest, FingerLeavingUnhighlightsAndReleaseOutsideCancels) {
    Director::instance().touchBegan(kInside);
    Director::instance().touchMoved(kOutside);
    EXPECT_FALSE(ok->isHighlighted());
    EXPECT_EQ(drawnButtonPicture(), "btn_n.png");
    // Coming back lights the button up again, so highlight follows the finger. The outcome depends
    // only on where the release happens, which is why this return does not save the touch from
    // Canceled.
    Director::instance().touchMoved(kInside);
    EXPECT_TRUE(ok->isHighlighted());
    Director::instance().touchMoved(kOutside);
    Director::instance().touchEnded(kOutside);
    EXPECT_EQ(events, (std::vector<std::string>{"ok.Began", "ok.Moved", "ok.Moved", "ok.Moved", "ok.Canceled"}));
    EXPECT_TRUE(beneath.empty()) << "the claim holds for the whole touch";
}

TEST_F(WidgetTouchTest, EngineCancelAndDisablingDuringTheTouchBothEndInCanceled) {
    Director::instance().touchBegan(kInside);
    Director::instance().touchCancelled();
    EXPECT_FALSE(ok->isHighlighted());

    // A callback that disables its own button on Began (a one-shot button).
    ok->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        // This callback replaced the fixture's recorder, so it writes the entry itself, in the
        // same form.
        events.push_back(std::string("ok.") + phase(type));
        if (type == Widget::TouchEventType::Began) ok->setEnabled(false);
    });
    Director::instance().touchBegan(kInside);
    EXPECT_EQ(drawnButtonPicture(), "btn_d.png");
    // The release is on the button and would normally be Ended; being disabled by then turns it
    // into Canceled. `events` was not cleared, so the list below covers both touches.
    Director::instance().touchEnded(kInside);
    EXPECT_EQ(events, (std::vector<std::string>{"ok.Began", "ok.Canceled", "ok.Began", "ok.Canceled"}));
}

struct SwallowCase {
    const char* name;
    // Runs before the tap, on the layout as SetUp built it.
    std::function<void(Panel* box, Button* ok)> setup;
    Vec2 point;
    std::vector<std::string> widgetEvents;
    // When true, the layer must get the whole touch, Began and Ended; when false, neither.
    bool reachesBeneath;
};

class WidgetSwallowTest : public WidgetTouchTest, public ::testing::WithParamInterface<SwallowCase> {};

// Both lists are checked, because a touch may reach the widget and the layer alike when swallowing
// is off.
TEST_P(WidgetSwallowTest, OnlyAnActiveWidgetUnderTheFingerKeepsTheTouchFromTheLayerBeneath) {
    const SwallowCase& c = GetParam();
    c.setup(box, ok);
    tap(c.point);
    EXPECT_EQ(events, c.widgetEvents);
    const std::vector<std::string> expected =
        c.reachesBeneath ? std::vector<std::string>{"Began", "Ended"} : std::vector<std::string>{};
    EXPECT_EQ(beneath, expected);
}

const std::vector<std::string> kOkTapped{"ok.Began", "ok.Ended"};

void PrintTo(const SwallowCase& c, std::ostream* os) {
    *os << c.name;
}

// (110, 310) is 10 inside the box's lower left corner and clear of the button, so it tests the
// panel alone; panels ignore touches until enabled. Turned by 90 degrees about its centre, the 100
// × 40 button covers x 220..260 and y 350..450, so (240, 445) hits it although the unrotated one
// ends at y 420.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetSwallowTest,
    ::testing::Values(SwallowCase{"EnabledButton", [](Panel*, Button*) {}, kInside, kOkTapped, false},
                      SwallowCase{"DisabledButton", [](Panel*, Button* b) { b->setEnabled(false); }, kInside, {}, true},
                      SwallowCase{"NotTouchEnabled", [](Panel*, Button* b) { b->setTouchEnabled(false); }, kInside, {}, true},
                      SwallowCase{"InvisibleButton", [](Panel*, Button* b) { b->setVisible(false); }, kInside, {}, true},
                      SwallowCase{"InvisibleParent", [](Panel* p, Button*) { p->setVisible(false); }, kInside, {}, true},
                      SwallowCase{"NotBrightStillTakesTouches", [](Panel*, Button* b) { b->setBright(false); }, kInside,
                                  kOkTapped, false},
                      SwallowCase{"NotSwallowingSharesTheTouch", [](Panel*, Button* b) { b->setSwallowTouches(false); }, kInside,
                                  kOkTapped, true},
                      SwallowCase{"OutsideTheButton", [](Panel*, Button*) {}, kOutside, {}, true},
                      SwallowCase{"ScaledToNothing", [](Panel*, Button* b) { b->setScale(0); }, kInside, {}, true},
                      SwallowCase{"PanelNotTouchEnabledLetsThrough", [](Panel*, Button*) {}, Vec2{110, 310}, {}, true},
                      SwallowCase{"TouchEnabledPanelSwallowsItsArea",
                                  [](Panel* p, Button*) { p->setTouchEnabled(true); },
                                  Vec2{110, 310},
                                  {"box.Began", "box.Ended"},
                                  false},
                      SwallowCase{"ButtonOnATouchEnabledPanelComesFirst", [](Panel* p, Button*) { p->setTouchEnabled(true); },
                                  kInside, kOkTapped, false},
                      SwallowCase{"RotatedButtonHitsItsOwnRectangle", [](Panel*, Button* b) { b->setRotation(90); },
                                  Vec2{240, 445}, kOkTapped, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Both buttons sit on the same spot with the same order, so the one added last is on top and takes
// the touch; the one below hears nothing.
TEST_F(WidgetTouchTest, TopMostWidgetTakesAnOverlappingTouch) {
    Button* later = Button::create("btn_n.png");
    later->setName("later");
    later->setPosition(140, 100);
    box->addChild(later);
    record(later);
    tap(kInside);
    EXPECT_EQ(events, (std::vector<std::string>{"later.Began", "later.Ended"}));

    events.clear();
    ok->setLocalZOrder(5); // now drawn above
    tap(kInside);
    EXPECT_EQ(events, kOkTapped);
}

TEST_F(WidgetTouchTest, ClippingPanelHidesTouchesOutsideItFromItsChildren) {
    box->setClippingEnabled(true);
    ok->setPosition(280, 100); // half outside the box: x 330..430 in the world, the box ends at 380
    // On the button but right of the box's edge at 380, so clipping hides it and the layer gets
    // Began and Ended. The tap at x 350 lies within both.
    tap({400, 400});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(beneath.size(), 2u);
    tap({350, 400});
    EXPECT_EQ(events, kOkTapped);
}

TEST_F(WidgetTouchTest, ButtonRemovingItselfOnEndedGetsNoMoreEventsAndLetsLaterTouchesThrough) {
    ok->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
        events.push_back(std::string("ok.") + phase(type));
        // Removal happens while the touch is still being dispatched to this very widget, so
        // dispatch has to cope with its target leaving the tree.
        if (type == Widget::TouchEventType::Ended) static_cast<Widget*>(sender)->removeFromParent();
    });
    tap(kInside);
    step(2); // the pool lets the removed button go
    EXPECT_EQ(seekWidgetByName(root, "ok"), nullptr);
    tap(kInside);
    // One Began and one Ended in total: the second tap at the same point adds nothing here and
    // goes to the layer instead.
    EXPECT_EQ(events, kOkTapped);
    EXPECT_EQ(beneath, (std::vector<std::string>{"Began", "Ended"}));
}

TEST_F(WidgetTouchTest, WidgetRemovedMidTouchIsSilentAfterwards) {
    Director::instance().touchBegan(kInside);
    ok->removeFromParent();
    Director::instance().touchMoved(kInsideToo);
    Director::instance().touchEnded(kInside);
    // Removal ends the touch for the widget without even a Canceled, so code that must clean up
    // after a touch cannot count on a final event here.
    EXPECT_EQ(events, (std::vector<std::string>{"ok.Began"}));
}

TEST_F(WidgetTouchTest, WidgetMovedOutOfItsLayoutOntoALayerStillTakesTouches) {
    // The title screen moves its exit panel onto the scene's layer; the move cleans the widget up.
    RefPtr<Button> keep(ok);
    // `keep` holds the button while it has no parent; without it the removal could drop the last
    // reference before addChild.
    ok->removeFromParent();
    steering->addChild(ok, 200);
    // The layer sits at the scene's origin, so the world point serves as a local position and
    // centres the button under the tap.
    ok->setPosition(kInside);
    tap(kInside);
    EXPECT_EQ(events, kOkTapped);
    EXPECT_TRUE(beneath.empty());
}

TEST_F(WidgetTouchTest, EngineWidePauseKeepsWidgetsTakingTouches) {
    // The pause overlay pauses the whole engine and still has to take its button's touches.
    Director::instance().pause();
    tap(kInside);
    EXPECT_EQ(events, kOkTapped);
    Director::instance().resume();
}

// The callback is replaced while it is running. Began still belongs to the old one, and the Ended
// of the same touch already goes to the new one.
TEST_F(WidgetTouchTest, CallbackReplacedFromInsideItselfTakesEffectOnTheNextEvent) {
    std::vector<std::string> second;
    ok->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        // Recorded without the "ok." prefix, so the expected lists hold bare phase names.
        events.push_back(phase(type));
        ok->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { second.push_back(phase(t)); });
    });
    tap(kInside);
    EXPECT_EQ(events, (std::vector<std::string>{"Began"}));
    EXPECT_EQ(second, (std::vector<std::string>{"Ended"}));
}

} // namespace
