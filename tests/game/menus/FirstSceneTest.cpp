// The title: start and the story button into the opening story or the map, the sound switch,
// the about and exit panels.
#include "MenuFixture.h"

#include "menus/FirstScene.h"
#include "ui/Button.h"

using namespace gametest;

namespace {

// The title scene is driven through real touches, and each test then reads what changed: the
// running scene's name, the saved settings, the audio double or the state dump. openTitle() comes
// first, because widget() and tap() search only the scene that is running.
class FirstSceneTest : public MenuTest {
protected:
    // The count is written before the scene is built, so both the building and later taps see it.
    // With 3 the buttons lead straight to the story or the map, with 1 they go through
    // LoadingScene. The result is null when another layer runs, hence the callers' ASSERT_NE.
    FirstScene* openTitle(int loadCount = 3) {
        Global::instance()->loadCount = loadCount;
        run(FirstScene::scene());
        return layer<FirstScene>();
    }
    static std::string soundPicture() {
        auto* button = dynamic_cast<engine::ui::Button*>(widget("Button_sound"));
        return button ? button->getNormalPicture().getName() : "";
    }
};

TEST_F(FirstSceneTest, AFreshInstallShowsTheOpeningStoryOnce) {
    ASSERT_NE(openTitle(), nullptr);
    EXPECT_FALSE(settings().getBool("isInset"));
    ASSERT_TRUE(tap("Button_start"));
    EXPECT_EQ(runningSceneName(), "InsetScene");
    EXPECT_TRUE(settings().getBool("isInset"));
    // The next start goes to the map.
    ASSERT_NE(openTitle(), nullptr);
    ASSERT_TRUE(tap("Button_start"));
    // The map is read only after settle() has stepped any transition to its end, while the story
    // above is already running right after the tap.
    settle();
    EXPECT_EQ(runningSceneName(), "SeclectPassScene");
}

TEST_F(FirstSceneTest, BeforeTheSecondLoadingPassStartAndStoryLoadFirst) {
    ASSERT_NE(openTitle(1), nullptr);
    ASSERT_TRUE(tap("Button_start"));
    EXPECT_EQ(runningSceneName(), "LoadingScene");
    // Both buttons end in LoadingScene here, so this flag is what tells them apart: false after
    // start, true after the story button.
    EXPECT_FALSE(isEnterInset);
    ASSERT_NE(openTitle(1), nullptr);
    ASSERT_TRUE(tap("Button_juqing"));
    EXPECT_EQ(runningSceneName(), "LoadingScene");
    EXPECT_TRUE(isEnterInset);
}

TEST_F(FirstSceneTest, TheStoryButtonAlwaysShowsTheStory) {
    // With the story already marked as seen, start would go to the map; the story button has to
    // ignore that mark.
    settings().setBool("isInset", true);
    ASSERT_NE(openTitle(), nullptr);
    int sounds = buttonSounds();
    ASSERT_TRUE(tap("Button_juqing"));
    EXPECT_EQ(buttonSounds(), sounds + 1);
    EXPECT_EQ(runningSceneName(), "InsetScene");
}

TEST_F(FirstSceneTest, TheSoundSwitchToggledTwiceRestoresTheState) {
    for (bool startOn : {true, false}) {
        SCOPED_TRACE(startOn);
        settings().setBool("sound", startOn);
        // The first pass ends with music playing, but the second must open in silence, so the
        // music and the audio record are reset before each title.
        engine::AudioEngine::shared().stopBackgroundMusic();
        audio_->clear();
        ASSERT_NE(openTitle(), nullptr);
        EXPECT_EQ(audio_->isMusicPlaying(), startOn);
        EXPECT_EQ(soundPicture(), startOn ? "firstScene/sound_on.png" : "firstScene/sound_off.png");
        ASSERT_TRUE(tap("Button_sound"));
        EXPECT_EQ(settings().getBool("sound"), !startOn);
        EXPECT_EQ(audio_->isMusicPlaying(), !startOn);
        EXPECT_EQ(soundPicture(), !startOn ? "firstScene/sound_on.png" : "firstScene/sound_off.png");
        ASSERT_TRUE(tap("Button_sound"));
        EXPECT_EQ(settings().getBool("sound"), startOn);
        EXPECT_EQ(audio_->isMusicPlaying(), startOn);
        EXPECT_EQ(audio_->currentMusic(), startOn ? "sound/menu.mp3" : "");
        EXPECT_EQ(soundPicture(), startOn ? "firstScene/sound_on.png" : "firstScene/sound_off.png");
        EXPECT_EQ(menuDump().find("sound")->asBool(), startOn);
    }
}

TEST_F(FirstSceneTest, TheAboutAndExitPanelsOpenTogetherAndCloseByTheirOwnButtons) {
    FirstScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(tap("Button_about"));
    EXPECT_TRUE(title->helpPanel()->isVisible());
    EXPECT_NE(widget("Button_aboutBack"), nullptr);
    engine::Director::instance().keyPressed(engine::KeyCode::Back);
    engine::Director::instance().keyReleased(engine::KeyCode::Back);
    step(1);
    EXPECT_TRUE(title->exitPanel()->isVisible());
    EXPECT_TRUE(menuDump().find("aboutShown")->asBool());
    ASSERT_TRUE(tap("Button_N"));
    EXPECT_FALSE(title->exitPanel()->isVisible());
    EXPECT_TRUE(title->helpPanel()->isVisible());
    ASSERT_TRUE(tap("Button_aboutBack"));
    EXPECT_FALSE(title->helpPanel()->isVisible());
    // A button on a hidden panel is no longer found by name, so the null result shows that the
    // panel has closed.
    EXPECT_EQ(widget("Button_aboutBack"), nullptr);
    EXPECT_FALSE(engine::Director::instance().hasEnded());
    // The release alone is enough to bring the exit panel back.
    engine::Director::instance().keyReleased(engine::KeyCode::Back);
    step(1);
    ASSERT_TRUE(tap("Button_Y"));
    EXPECT_TRUE(engine::Director::instance().hasEnded());
}

TEST_F(FirstSceneTest, TheTwoTitleArmaturesPlayTheirOwnMovements) {
    ASSERT_NE(openTitle(), nullptr);
    DumpValue dump = menuDump();
    ASSERT_EQ(dump.find("armatures")->size(), 2u);
    EXPECT_EQ(dump.find("armatures")->at(0).asInt(), 0);
    EXPECT_EQ(dump.find("armatures")->at(1).asInt(), 1);
}

} // namespace
