// Running scripts through the director's frame hook: exact frame timing of waits, taps and
// drags, the scene map through the title's button and the Back key, widgets by name, the state
// commands, and the verdicts with their messages.
#include "ExpectLogProblems.h"
#include "game/GameHarness.h"

#include "automation/ObservedApplication.h"
#include "automation/ScriptRunner.h"
#include "base/GameClock.h"
#include "ui/Button.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

using namespace engine;
using gametest::GameTest;

namespace {

class ScriptRunnerTest : public GameTest {
protected:
    // The date command fixes the game clock for the whole process. It is released here so that
    // later tests see the real time again.
    void TearDown() override {
        GameClock::clearFixed();
        GameTest::TearDown();
    }
    // Loads `text` as s.zqs and runs it until the game ends (at most `frames` frames).
    ScriptRunner::Verdict run(const std::string& text, int frames = 2000) {
        std::string error;
        EXPECT_TRUE(runner_.loadText("s.zqs", text, error)) << error;
        runner_.setMessageSink([this](const std::string& m) { messages_.push_back(m); });
        Director& director = Director::instance();
        director.setFrameHook([this] { runner_.onFrame(); });
        // The frame limit keeps a script that never finishes from hanging the test.
        for (int i = 0; i < frames && !director.hasEnded(); ++i) director.mainLoop();
        // Reached only when the limit ran out first. The runner is told the frame count so that it
        // can fail the command it was still busy with.
        if (!director.hasEnded()) runner_.runEnded(director.getFrameCount());
        return runner_.verdict();
    }
    // A plain scene holding one hidden button named "Button_hidden", entered.
    static void startWithHiddenButton() {
        Scene* scene = Scene::create();
        auto* button = ui::Button::create();
        button->setName("Button_hidden");
        button->setVisible(false);
        scene->addChild(button);
        Director::instance().runWithScene(scene);
        // One frame makes the scene the running one, so scripts started after this begin at frame
        // 1 and not 0.
        step(1);
    }
    static void start(SceneId id) {
        Director::instance().runWithScene(SceneFlow::make(id));
        step(1);
    }
    /// The game's real scene `id` (menus loaded, the tutorial done), entered.
    static void startReal(SceneId id) {
        registerMenuPasses();
        registerGameScenes();
        Global::instance()->loadCount = 3;
        settings().setBool("isGuide", true);
        start(id);
    }
    /// "X Y" of the centre of the running scene's widget `name`.
    static std::string centreOf(const std::string& name) {
        ui::Widget* widget = ui::seekWidgetByName(Director::instance().getRunningScene(), name);
        // This text turns the tap line into one the parser refuses, so a missing widget shows up
        // as a failed load and not as a null pointer.
        if (!widget) return "no-such-widget";
        Size size = widget->getContentSize();
        Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        // Rounded to whole units, which is close enough to land inside a button.
        return std::to_string(int(std::lround(centre.x))) + " " + std::to_string(int(std::lround(centre.y)));
    }

    ScriptRunner runner_;
    std::vector<std::string> messages_;
};

using V = ScriptRunner::Verdict;

TEST_F(ScriptRunnerTest, WaitStepsExactlyThatManyFramesAndQuitStopsAtOnce) {
    Director::instance().runWithScene(Scene::create());
    // Commands that need no time run at the same boundary: "wait 0" leaves the frame at 5, and 5 +
    // 2 gives 7. The last expect would fail if it ran, so a pass proves that quit stopped the
    // script before it.
    EXPECT_EQ(run("wait 5\nexpect frame == 5\nwait 0\nexpect frame == 5\nwait 2\nquit\nexpect frame == 0\n"), V::Passed);
    EXPECT_EQ(runner_.exitCode(), 0);
    // The script ended at boundary 7, before frame 8 ran.
    EXPECT_EQ(Director::instance().getFrameCount(), 7u);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ScriptRunnerTest, TapPressesAButtonWhichChangesSceneTheFrameAfter) {
    startReal(SceneId::First);
    // The title's start button: down at boundary 1, up at 2; a first start's story runs from
    // frame 3.
    std::string tap = "tap " + centreOf("Button_start") + "\n";
    // The release at frame 2 only asks for the new scene, and the director switches at the start
    // of the next frame. That is why FirstScene is still expected at frame 2 and InsetScene one
    // frame later.
    EXPECT_EQ(run("expect scene.class == FirstScene\n" + tap +
                  "expect frame == 2\n"
                  "expect scene.class == FirstScene\n"
                  "wait 1\n"
                  "expect scene.class == InsetScene\n"
                  "expect settings.isInset == true\n"),
              V::Passed)
        << (messages_.empty() ? "" : messages_[0]);
}

TEST_F(ScriptRunnerTest, BackKeyLeadsFromCharacterSelectionToTheLevelMap) {
    startReal(SceneId::SeclectBear);
    // During the change the running scene is the transition itself, and the scene it leads to is
    // found under scene.transition.to. The end is awaited with a limit of 90 frames, so the test
    // does not depend on the exact length of the transition.
    EXPECT_EQ(run("key back\n"
                  "wait 1\n"
                  "expect scene.class == TransitionScene\n"
                  "expect scene.transition.to == SeclectPassScene\n"
                  "wait-until scene.class == SeclectPassScene 90\n"
                  "expect scene.inTransition == false\n"),
              V::Passed)
        << (messages_.empty() ? "" : messages_[0]);
}

TEST_F(ScriptRunnerTest, DragMovesOncePerFrameAndEndsWhereAsked) {
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    step(1);
    std::vector<std::pair<uint64_t, Vec2>> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    auto note = [&seen](Touch* t, Event*) { seen.emplace_back(Director::instance().getFrameCount(), t->getLocation()); };
    // Must return true to claim the touch; otherwise the dispatcher sends this listener no moves
    // and no end.
    listener->onTouchBegan = [note](Touch* t, Event* e) {
        note(t, e);
        return true;
    };
    listener->onTouchMoved = note;
    listener->onTouchEnded = note;
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    // Going from 100,100 to 140,200 in 4 frames moves 10 across and 25 up each frame: 110,125 at
    // frame 2, and 140,200 at frame 5.
    EXPECT_EQ(run("drag 100 100 140 200 4\n"), V::Passed);
    ASSERT_EQ(seen.size(), 6u); // down, four moves, up
    EXPECT_EQ(seen[0].first, 1u);
    EXPECT_FLOAT_EQ(seen[0].second.x, 100);
    EXPECT_EQ(seen[1].first, 2u);
    EXPECT_FLOAT_EQ(seen[1].second.x, 110);
    EXPECT_FLOAT_EQ(seen[1].second.y, 125);
    EXPECT_EQ(seen[4].first, 5u);
    EXPECT_FLOAT_EQ(seen[4].second.x, 140);
    EXPECT_FLOAT_EQ(seen[4].second.y, 200);
    // The release comes in the same frame as the last move, so six events fit into frames 1 to 5.
    EXPECT_EQ(seen[5].first, 5u);
    EXPECT_FLOAT_EQ(seen[5].second.y, 200);
}

TEST_F(ScriptRunnerTest, TapWidgetTapsTheCentreOfTheVisibleWidgetOfThatName) {
    Scene* scene = Scene::create();
    // The hidden button has the same name and is added first, so a search that simply took the
    // first match would find the wrong one.
    auto* hidden = ui::Button::create();
    hidden->setName("Button_go");
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto* button = ui::Button::create();
    button->setName("Button_go");
    button->setContentSize({80, 40});
    button->setPosition(100, 300);
    std::vector<ui::Widget::TouchEventType> events;
    button->addTouchEventListener([&events](Ref*, ui::Widget::TouchEventType type) { events.push_back(type); });
    scene->addChild(button);
    Director::instance().runWithScene(scene);
    step(1);
    Vec2 centre = button->convertToWorldSpace({40, 20});
    EXPECT_EQ(run("tap-widget Button_go\n"), V::Passed) << (messages_.empty() ? "" : messages_[0]);
    // A tap is exactly one press and one release, with no move between them that could turn it
    // into a drag.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], ui::Widget::TouchEventType::Began);
    EXPECT_EQ(events[1], ui::Widget::TouchEventType::Ended);
    EXPECT_FLOAT_EQ(button->getTouchBeganPosition().x, centre.x);
    EXPECT_FLOAT_EQ(button->getTouchBeganPosition().y, centre.y);
}

TEST_F(ScriptRunnerTest, TapWidgetWithoutSuchAVisibleWidgetIsABadScript) {
    startWithHiddenButton();
    EXPECT_EQ(run("wait 1\ntap-widget Button_nope\n"), V::BadScript);
    // The exit codes keep the causes apart: 0 for a pass, 1 for an expectation that did not hold,
    // 2 for a script that cannot be carried out.
    EXPECT_EQ(runner_.exitCode(), 2);
    ASSERT_EQ(messages_.size(), 1u);
    // A plain scene is named after its first child, as the game's scenes are after their layer.
    EXPECT_EQ(messages_[0], "s.zqs:2: tap-widget Button_nope: no widget named \"Button_nope\" in the running scene (Button)");
    // The helper used frame 1 and "wait 1" led to frame 2. The count stays there because a bad
    // script ends the game at once.
    EXPECT_EQ(Director::instance().getFrameCount(), 2u);
}

TEST_F(ScriptRunnerTest, TapWidgetOnAHiddenWidgetSaysSo) {
    startWithHiddenButton();
    EXPECT_EQ(run("tap-widget Button_hidden\n"), V::BadScript);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("the widget \"Button_hidden\" is hidden"), std::string::npos) << messages_[0];
}

TEST_F(ScriptRunnerTest, AFailingExpectStopsWithLinePathWantedAndGot) {
    start(SceneId::First);
    EXPECT_EQ(run("wait 1\n# next line fails\nexpect scene.class == MainScene\nexpect frame == 0\n"), V::Failed);
    EXPECT_EQ(runner_.exitCode(), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "s.zqs:3: expect scene.class: wanted == MainScene, got \"FirstScene\"");
}

TEST_F(ScriptRunnerTest, WaitUntilWaitsForTheValueAndFailsAfterItsFrames) {
    Director::instance().runWithScene(Scene::create());
    // The first wait ends as soon as frame 3 is reached, well inside its limit of 10, and the
    // expect runs at that same frame. The second starts at 3 and gives up after 5 more, so the
    // value reported is 8.
    EXPECT_EQ(run("wait-until frame >= 3 10\nexpect frame == 3\nwait-until frame > 100 5\n"), V::Failed);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "s.zqs:3: wait-until frame: wanted > 100 within 5 frames, got 8");
}

TEST_F(ScriptRunnerTest, PathsThatDoNotExistAreABadScript) {
    start(SceneId::First);
    // Outside a battle the dump holds null for battle, so the path cannot be followed. expect
    // treats that as a mistake in the script and does not wait for the path to appear.
    EXPECT_EQ(run("expect battle.waveStep == 1\n"), V::BadScript);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "s.zqs:1: expect battle.waveStep == 1: no such path in the dump: battle.waveStep does not exist (battle is null)");
}

TEST_F(ScriptRunnerTest, WaitUntilOnAPathThatNeverAppearsIsABadScript) {
    start(SceneId::First);
    // Unlike expect, wait-until puts up with a missing path while its frames last, because a
    // battle may still begin. Only when they run out does the missing path decide the verdict.
    EXPECT_EQ(run("wait-until battle.waveStep >= 1 4\n"), V::BadScript);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("battle.waveStep does not exist (battle is null) (after 4 frames)"), std::string::npos)
        << messages_[0];
}

TEST_F(ScriptRunnerTest, AGameThatEndsBeforeTheScriptFails) {
    start(SceneId::First);
    // The start took frame 1 and the limit adds 15, so the run ends at 16. The first wait is over
    // at frame 11; the second would need frame 21 and is the one named.
    EXPECT_EQ(run("wait 10\nwait 10\n", 15), V::Failed);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "s.zqs:2: wait 10: the game ended at frame 16 before this command finished");
}

TEST_F(ScriptRunnerTest, StateCommandsChangeTheGameAndAreEchoed) {
    std::vector<std::string> echoed;
    runner_.setStateEcho([&echoed](const std::string& line) { echoed.push_back(line); });
    Director::instance().runWithScene(Scene::create());
    EXPECT_EQ(run("seed 77\nset money int 1234\nset sound bool true\ndate 2025 3 14\nexpect settings.money == 1234\n"),
              V::Passed);
    EXPECT_EQ(Random::forcedSeed(), 77);
    // The next value is drawn before the generator is seeded again. It equals the first value
    // after srand48(77) only if the script's seed reached the generator and nothing drew from it
    // since.
    long next = lrand48();
    srand48(77);
    EXPECT_EQ(next, lrand48());
    // While a seed is forced, the caller's own seed of 5 is ignored.
    EXPECT_EQ(Random::seedRandom(5), 77);
    EXPECT_EQ(settings().getInt("money"), 1234);
    EXPECT_TRUE(settings().getBool("sound"));
    std::tm date = GameClock::localNow();
    // std::tm counts years from 1900 and months from 0, so 2025 reads as 125 and March as 2.
    EXPECT_EQ(date.tm_year, 125);
    EXPECT_EQ(date.tm_mon, 2);
    EXPECT_EQ(date.tm_mday, 14);
    // Only the commands that change state are echoed, word for word and in order; the expect is
    // not among them.
    EXPECT_EQ(echoed, (std::vector<std::string>{"seed 77", "set money int 1234", "set sound bool true", "date 2025 3 14"}));
}

// `set` stores what it is told, out of range too; the dump shows the value the game uses, and
// set-unchecked reaches keys the game does not know.
TEST_F(ScriptRunnerTest, SetStoresTheValueAndTheDumpShowsWhatTheGameUses) {
    ExpectLogProblems expected(2);
    Director::instance().runWithScene(Scene::create());
    // The dump shows 99 as 5 and 0 as 1, while the store below still holds 99. The limits are
    // therefore applied when a value is read for use, and nothing is written back.
    EXPECT_EQ(run("set hudunLevel int 99\nset bearIndex int 0\nset-unchecked extraKey int -4\n"
                  "expect settings.hudunLevel == 5\nexpect settings.bearIndex == 1\nexpect settings.extraKey == -4\n"),
              V::Passed)
        << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(settings().getInt("hudunLevel"), 99);
    EXPECT_EQ(settings().getInt("extraKey"), -4);
}

TEST_F(ScriptRunnerTest, BackgroundAndForegroundCallTheApplicationsHooks) {
    std::vector<bool> calls;
    // The object has to exist before the script runs and stay alive through it, because
    // `background` fails when there is no application.
    ObservedApplication app([] { return nullptr; }, [&calls](bool background) { calls.push_back(background); });
    start(SceneId::First);
    EXPECT_EQ(run("background\nforeground\n"), V::Passed);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(ScriptRunnerTest, BackgroundWithoutAnApplicationIsABadScript) {
    start(SceneId::First);
    EXPECT_EQ(run("background\n"), V::BadScript);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "s.zqs:1: background: there is no application object");
}

TEST_F(ScriptRunnerTest, ScriptsRunOneAfterTheOtherWithTheirOwnNames) {
    std::string error;
    // Queued ahead of the script that run() loads. The wait of 2 leaves the second script at frame
    // 2, and its error names s.zqs with lines counted from 1 again, so the frame count carries
    // over while the line numbers do not.
    ASSERT_TRUE(runner_.loadText("first.zqs", "wait 2\n", error));
    Director::instance().runWithScene(Scene::create());
    EXPECT_EQ(run("expect frame == 3\n"), V::Failed);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "s.zqs:1: expect frame: wanted == 3, got 2");
}

// `dump FILE rects` adds the boxes and outline rectangles of the battle's actors, placed as the
// collision tests place them; a plain dump has none.
TEST_F(ScriptRunnerTest, DumpWithRectsShowsTheActorsOutlines) {
    ASSERT_TRUE(startBattle(1, 1));
    std::string plain = dataDir_ + "/plain.json", withRects = dataDir_ + "/rects.json";
    // The paths go into the script without quotes, so dataDir_ must not hold a space or a comment
    // sign; ScriptParser::quote would be needed for those.
    EXPECT_EQ(run("spawn Enemy_AnimalArmature3 240 500\nwait 1\ndump " + plain + "\ndump " + withRects + " rects\nquit\n"),
              V::Passed);
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string text = read(withRects);
    EXPECT_EQ(read(plain).find("collisionRects"), std::string::npos);
    // Each search starts where the previous one ended, since the same class name or key could also
    // appear earlier in the dump. The order is the section, then the enemy inside it, then that
    // enemy's own rectangles.
    size_t section = text.find("\"collisionRects\"");
    ASSERT_NE(section, std::string::npos);
    size_t enemy = text.find("\"Enemy_AnimalArmature3\"", section);
    ASSERT_NE(enemy, std::string::npos);
    size_t rects = text.find("\"rects\"", enemy);
    ASSERT_NE(rects, std::string::npos);
    // A width before the first closing bracket means that the list is not empty. If there is no
    // width, find() returns npos, the largest value there is, and the comparison fails.
    EXPECT_LT(text.find("\"width\"", rects), text.find("]", rects)) << "the enemy's outline has rectangles";
    EXPECT_NE(text.find("\"MainRole_AnimalArmatureML\"", section), std::string::npos);
}

} // namespace
