// What the browser page may ask the game: where a visible widget is, the state dump, the battle's
// invincibility for the benchmark; anything else is "null".
#include "game/GameHarness.h"

#include "automation/PageQuery.h"
#include "ui/Button.h"

#include <rapidjson/document.h>

#include <string>

using namespace engine;
using gametest::GameTest;

namespace {

class PageQueryTest : public GameTest {};

// A parse error is recorded but does not stop the test, so callers assert IsObject() before they
// index the result.
rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

TEST_F(PageQueryTest, AWidgetIsFoundByNameAtItsCentreOnlyWhenVisible) {
    Scene* scene = Scene::create();
    auto* hidden = ui::Button::create();
    hidden->setName("Button_hidden");
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto* button = ui::Button::create();
    button->setName("Button_go");
    button->setContentSize({80, 40});
    button->setPosition(100, 300);
    scene->addChild(button);
    Director::instance().runWithScene(scene);
    step(1);
    // {40, 20} is half of the 80 by 40 size, the centre in the button's own space. Converting it
    // here keeps the test independent of the button's anchor point.
    Vec2 centre = button->convertToWorldSpace({40, 20});
    auto at = parsed(pageQuery("widget Button_go"));
    ASSERT_TRUE(at.IsObject());
    EXPECT_NEAR(at["x"].GetDouble(), centre.x, 1e-3);
    EXPECT_NEAR(at["y"].GetDouble(), centre.y, 1e-3);
    // A hidden widget, an unknown one, an empty name, an unknown request and an empty request all
    // get the same answer, so the page cannot tell them apart.
    for (const char* ask : {"widget Button_hidden", "widget Button_nope", "widget ", "something else", ""})
        EXPECT_EQ(pageQuery(ask), "null") << ask;
}

TEST_F(PageQueryTest, TheDumpIsJsonOfTheRunningBattleAndInvincibilityIsItsTestingAid) {
    // The request is known but has nothing to act on, hence "false" and not the "null" of an
    // unknown request.
    EXPECT_EQ(pageQuery("invincible on"), "false"); // no battle yet
    MainScene* battle = startBattle(2, 3);
    ASSERT_NE(battle, nullptr);
    step(2);
    auto dump = parsed(pageQuery("dump"));
    ASSERT_TRUE(dump.IsObject());
    EXPECT_STREQ(dump["scene"]["class"].GetString(), "MainScene");
    EXPECT_EQ(dump["battle"]["passIndex"].GetInt(), 2);
    EXPECT_EQ(pageQuery("invincible on"), "true");
    EXPECT_TRUE(battle->scriptInvincible);
    // The answer says that the switch was carried out, not what the flag now is: "off" also
    // returns "true" while scriptInvincible becomes false.
    EXPECT_EQ(pageQuery("invincible off"), "true");
    EXPECT_FALSE(battle->scriptInvincible);
}

} // namespace
