// The SDL_mixer audio backend over SDL's dummy audio driver: missing files are silent and named
// once; blips stand in for missing effects.
#include "ExpectLogProblems.h"
#include "base/Log.h"
#include "files/FileUtils.h"
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::shared().setAssetsRoot(ZQV_SDL_TEST_DATA);
        setLogSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
            if (level == LogLevel::Info) infos_.emplace_back(text);
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        FileUtils::shared().setAssetsRoot(ZQV_SOURCE_ASSETS);
    }
    std::vector<std::string> errors_, infos_;
};

// Missing sounds are no error: one info line for the first, however many are missing or played.
TEST_F(SdlAudioTest, MissingSoundsAreSilentWithOneInfoLine) {
    auto audio = SdlAudioBackend::open(false);
    ASSERT_TRUE(audio);
    infos_.clear();
    EXPECT_EQ(audio->playEffect("sound/nothing.mp3", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio->playEffect("sound/nothing.mp3", false, 1, 0, 1), 0u);
    audio->playMusic("sound/nomusic.ogg", true);
    audio->playMusic("sound/nomusic.ogg", true);
    EXPECT_TRUE(errors_.empty());
    ASSERT_EQ(infos_.size(), 1u);
    EXPECT_NE(infos_[0].find("sound/nothing.mp3"), std::string::npos);
}

// The generated placeholders are Ogg Vorbis under the pack's .mp3 and .ogg names: both music and
// effects are recognised by their contents. Volumes reach the mixer.
TEST_F(SdlAudioTest, GeneratedPlaceholdersPlayAndVolumesApply) {
    FileUtils::shared().setAssetsRoot(ZQV_SOURCE_ASSETS);
    auto audio = SdlAudioBackend::open(false);
    ASSERT_TRUE(audio);
    audio->playMusic("sound/menu.mp3", true);
    EXPECT_NE(audio->playEffect("sound/button.mp3", false, 1, 0, 1), 0u);
    EXPECT_NE(audio->playEffect("sound/redGem.ogg", false, 1, 0, 1), 0u);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio->setVolumes(0.5f, 0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    unsigned channel = audio->playEffect("sound/button.mp3", false, 1, 0, 1);
    ASSERT_NE(channel, 0u);
    EXPECT_EQ(Mix_Volume(int(channel) - 1, -1), MIX_MAX_VOLUME / 4);
}

TEST_F(SdlAudioTest, BlipsPlayForMissingEffects) {
    auto audio = SdlAudioBackend::open(true);
    ASSERT_TRUE(audio);
    EXPECT_NE(audio->playEffect("sound/hit.mp3", false, 1.5f, -0.5f, 0.5f), 0u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SdlAudioTest, UnreadableFileIsNamedOnce) {
    ExpectLogProblems expected;
    auto audio = SdlAudioBackend::open(false);
    ASSERT_TRUE(audio);
    audio->preloadEffect("particle/sparks.plist"); // exists, but is no sound
    EXPECT_EQ(audio->playEffect("particle/sparks.plist", false, 1, 0, 1), 0u);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("particle/sparks.plist"), std::string::npos);
}

TEST(SdlAudioBlip, ToneIsAWavWhosePitchFollowsTheName) {
    std::string a = SdlAudioBackend::blipWav("sound/a.mp3"), b = SdlAudioBackend::blipWav("sound/b.mp3");
    ASSERT_GT(a.size(), 44u);
    EXPECT_EQ(a.substr(0, 4), "RIFF");
    EXPECT_EQ(a.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(a, SdlAudioBackend::blipWav("sound/a.mp3"));
    EXPECT_NE(a, b);
}

} // namespace
