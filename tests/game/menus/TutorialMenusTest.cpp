// The first-run tutorial's steps on the level map, character selection and the shop as the dump
// reports them (the step on screen, the button it points at, the only buttons that take a touch),
// and the tutorial saved at its end and never shown again.
#include "game/menus/MenuSceneFixture.h"

#include "automation/StateDump.h"
#include "menus/GrowupScene.h"
#include "menus/SeclectBearScene.h"
#include "menus/SeclectPassScene.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace engine;
using gametest::MenuSceneTest;

namespace {

class TutorialMenusTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        settings().setBool("isGuide", false);
        Global::instance()->loadCount = 3;
    }
    static DumpValue tutorial() {
        DumpValue dump = StateDump::capture();
        const DumpValue* menu = dump.find("menu");
        const DumpValue* section = menu ? menu->find("tutorial") : nullptr;
        return section ? *section : DumpValue::string("<no tutorial section>");
    }
    static std::set<std::string> touchable(const DumpValue& section) {
        std::set<std::string> names;
        if (const DumpValue* list = section.find("touchable")) {
            for (size_t n = 0; n < list->size(); ++n) names.insert(list->at(n).asString());
        }
        return names;
    }
    /// The step on screen is `step`, pointing at `taught` ("" for none), with only `open` touchable.
    static void expectStep(const std::string& step, const std::string& taught, const std::set<std::string>& open) {
        DumpValue section = tutorial();
        ASSERT_EQ(section.type(), DumpValue::Type::Object);
        EXPECT_EQ(section.find("step")->asString(), step);
        EXPECT_EQ(section.find("taught")->type() == DumpValue::Type::Null ? "" : section.find("taught")->asString(), taught);
        EXPECT_EQ(touchable(section), open) << step;
    }
    Node* layer() const { return running<Node>(); }
};

TEST_F(TutorialMenusTest, EachGuideStepOpensOnlyTheButtonItPointsAt) {
    run<SeclectPassScene>(SeclectPassScene::scene());
    expectStep("speech", "", {});
    step(120);
    expectStep("level1", "Button_pass1", {"Button_pass1"});
    tap(layer(), "Button_pass1");
    expectStep("play", "Button_play", {"Button_pass1", "Button_play"});

    run<SeclectBearScene>(SeclectBearScene::scene());
    expectStep("speech", "", {});
    step(185);
    expectStep("play", "Button_play", {"Button_play"});

    settings().setBool("isGuideing", true);
    run<SeclectPassScene>(SeclectPassScene::scene());
    expectStep("speech", "", {});
    step(180);
    expectStep("upgrade", "Button_shengji", {"Button_shengji"});

    run<GrowupScene>(GrowupScene::scene());
    step(1);
    expectStep("buy", "Button_weili", {"Button_weili"});
}

TEST_F(TutorialMenusTest, TheShopSavesTheEndAndNoScreenShowsTheTutorialAgain) {
    settings().setBool("isGuideing", true);
    settings().setInt("money", 4500);
    run<GrowupScene>(GrowupScene::scene());
    step(1);
    tap(layer(), "Button_weili");
    EXPECT_FALSE(settings().getBool("isGuide"));
    tap(layer(), "Button_weili");
    EXPECT_TRUE(settings().getBool("isGuide"));
    EXPECT_EQ(settings().getInt("weiliLevel"), 2);
    EXPECT_EQ(tutorial().type(), DumpValue::Type::Null);

    settings().setInt("daZhaoNum", 3);
    settings().setInt("hudunNum", 2);
    const std::vector<std::function<Scene*()>> screens{SeclectPassScene::scene, SeclectBearScene::scene,
                                                       [] { return GrowupScene::scene(); }};
    for (const auto& screen : screens) {
        Director::instance().runWithScene(screen());
        step(200);
        SCOPED_TRACE(gametest::runningSceneName());
        EXPECT_EQ(tutorial().type(), DumpValue::Type::Null);
        for (const char* panel : {"Panel_guide1", "Panel_guide2", "Panel_guide3"}) {
            ui::Widget* guide = ui::seekWidgetByName(layer(), panel);
            EXPECT_TRUE(!guide || !guide->isAncestorsVisible()) << panel;
        }
    }
    // The first visit's map hands out one bomb and one shield; after the tutorial it does not.
    EXPECT_EQ(settings().getInt("daZhaoNum"), 3);
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
}

} // namespace
