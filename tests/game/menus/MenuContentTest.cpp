// Every picture, sheet frame, armature, animation, layout and table the menus name exists in the
// shipped pack: each scene runs its whole course (tutorial steps, panels, timers) without a
// single complaint in the log.
#include "MenuFixture.h"

#include "base/Log.h"
#include "menus/FirstScene.h"
#include "menus/InsetScene.h"
#include "menus/PintuScene.h"
#include "menus/ReceivingDaily.h"
#include "menus/SeclectPassScene.h"
#include "menus/WinInsetScene.h"

#include <functional>
#include <vector>

using namespace gametest;

namespace {

// Each scene is played through while a log sink gathers every message of Warning level or above,
// and an empty list at the end of a case means that nothing was reported.
class MenuContentTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Global::instance()->loadCount = 3;
        engine::setLogSink([this](engine::LogLevel level, std::string_view text) {
            // The text arrives as a view, so it is copied into a string that outlives the log
            // call.
            if (level >= engine::LogLevel::Warning) problems_.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is removed before the teardown goes on
        // and the object dies.
        engine::setLogSink(nullptr);
        MenuTest::TearDown();
    }
    std::vector<std::string> problems_;
};

TEST_F(MenuContentTest, EveryMenuSceneFindsAllItsContent) {
    struct Case {
        const char* name;
        // Runs before the scene is made, so the scene opens on these settings. The loop does not
        // reset them between cases, so what one case saves is still there for the next.
        std::function<void()> setUp;
        std::function<engine::Scene*()> make;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"title", [] {}, FirstScene::scene,
         [] {
             tap("Button_about");
             step(330);
         }},
        {"map, first visit", [] {}, SeclectPassScene::scene,
         [] {
             step(130);
             tap("Button_pass1");
         }},
        {"map, after the tutorial battle", [] { settings().setBool("isGuideing", true); }, SeclectPassScene::scene,
         [] { step(200); }},
        {"map, every level open",
         [] {
             settings().setBool("isGuide", true);
             settings().setInt("nextPassIndex", 6);
         },
         SeclectPassScene::scene,
         [] {
             step(30); // the daily panel's highlight runs its frames
             // The daily reward has not been marked as taken, so its panel is claimed before the
             // level buttons are tapped.
             tap(ReceivingDaily::kClaimButton);
             for (int level = 6; level >= 1; --level) tap("Button_pass" + std::to_string(level));
             step(30);
         }},
        {"opening story", [] {}, InsetScene::scene, [] { step(1000); }},
        {"closing story", [] {}, WinInsetScene::scene, [] { step(700); }},
        {"picture collection", [] { settings().setInt("animalInt", 153); }, PintuScene::scene,
         [] {
             tap("Button_box");
             step(200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        run(c.make());
        c.play();
        std::string report;
        for (const std::string& p : problems_) report += "\n  " + p;
        EXPECT_TRUE(problems_.empty()) << report;
        // Emptied after each case, so a complaint is counted only against the scene that caused
        // it.
        problems_.clear();
    }
}

} // namespace
