// Registering armature files: synchronously, twice for two sheets, through the loader thread with
// the completion on the main thread at a frame boundary, and failures that still let the game go on.
#include "ExpectLogProblems.h"
#include "engine/armature/ArmatureTestSupport.h"

#include "director/Director.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace enginetest {
namespace {

class ArmatureRegistrationTest : public ArmatureTest {
protected:
    ArmatureDataManager& manager() { return ArmatureDataManager::shared(); }
};

TEST_F(ArmatureRegistrationTest, TwoSheetsOfOneArmatureShareOneRegistration) {
    ArmatureDataManager& m = manager();
    ASSERT_TRUE(m.addArmatureFileInfo(kHeroPicture0, kHeroSheet0, kHeroConfig));
    auto first = m.getFileData("TestHero");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(m.addArmatureFileInfo(kHeroPicture1, kHeroSheet1, kHeroConfig));
    EXPECT_EQ(m.getFileData("TestHero"), first); // not parsed or registered again
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("hero_body.png"));
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("hero_arm_fire.png"));
    const ArmatureData* armature = m.getArmatureData("TestHero");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->bones.size(), 3u);
    const AnimationData* animation = m.getAnimationData("TestHero");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getMovementCount(), 5);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ArmatureRegistrationTest, RemovedDataStaysAliveForArmaturesThatUseIt) {
    ExpectLogProblems expected;
    registerHero();
    Scene* scene = startScene();
    Armature* hero = Armature::create("TestHero");
    ASSERT_NE(hero, nullptr);
    scene->addChild(hero);
    hero->getAnimation()->play("run");
    manager().removeArmatureFileInfo(kHeroConfig);
    EXPECT_EQ(manager().getArmatureData("TestHero"), nullptr);
    EXPECT_EQ(manager().getTextureData("hero_body.png"), nullptr);
    EXPECT_FALSE(manager().isConfigRegistered(kHeroConfig));
    step(12);
    EXPECT_EQ(hero->getAnimation()->getCurrentFrameIndex(), 2);
    EXPECT_EQ(Armature::create("TestHero"), nullptr);
    // Registered again, it is usable again.
    registerHero();
    EXPECT_NE(Armature::create("TestHero"), nullptr);
}

TEST_F(ArmatureRegistrationTest, BrokenOrMissingDescriptionFailsWithOneMessageNamingFileAndPlace) {
    ExpectLogProblems expected(2);
    EXPECT_FALSE(manager().addArmatureFileInfo(kHeroPicture0, kHeroSheet0, "armature/Truncated.ExportJson"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("armature/Truncated.ExportJson:3:1:"), std::string::npos) << messages_[0];
    EXPECT_EQ(manager().getArmatureData("Truncated"), nullptr);
    // The sheet still registered: the game goes on with what it has.
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("hero_body.png"));

    messages_.clear();
    EXPECT_FALSE(manager().addArmatureFileInfo("", "", "armature/Absent.ExportJson"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("armature/Absent.ExportJson"), std::string::npos) << messages_[0];
}

TEST_F(ArmatureRegistrationTest, SameArmatureNameFromAnotherFileIsRefused) {
    ExpectLogProblems expected(1);
    registerHero();
    // HeroTwin.ExportJson describes another armature that is also called "TestHero".
    EXPECT_FALSE(manager().addArmatureFileInfo("", "", "armature/HeroTwin.ExportJson"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("armature/HeroTwin.ExportJson: armature: \"TestHero\" is already registered from "
                                "armature/Hero.ExportJson"),
              std::string::npos)
        << messages_[0];
    EXPECT_EQ(manager().getArmatureData("TestHero")->bones.size(), 3u); // the first one stays
}

TEST_F(ArmatureRegistrationTest, APictureDescribedByTwoFilesKeepsTheFirstContoursUntilThatFileGoes) {
    ExpectLogProblems expected;
    registerHero();
    // Rival.ExportJson also describes "hero_body.png", with other contours.
    EXPECT_TRUE(manager().addArmatureFileInfo("", "", "armature/Rival.ExportJson"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("armature/Rival.ExportJson: pictures[\"hero_body.png\"]: contours differ from those "
                                "registered by armature/Hero.ExportJson"),
              std::string::npos)
        << messages_[0];
    ASSERT_NE(manager().getTextureData("hero_body.png"), nullptr);
    EXPECT_EQ(manager().getTextureData("hero_body.png")->contours.size(), 2u);
    manager().removeArmatureFileInfo(kHeroConfig);
    ASSERT_NE(manager().getTextureData("hero_body.png"), nullptr);
    EXPECT_EQ(manager().getTextureData("hero_body.png")->contours[0][1], Vec2(19, 29)); // Rival's, in its content space
    manager().removeArmatureFileInfo("armature/Rival.ExportJson");
    EXPECT_EQ(manager().getTextureData("hero_body.png"), nullptr);
}

// --- the loader thread ----------------------------------------------------------------------------

class ArmatureAsyncTest : public ArmatureRegistrationTest {
protected:
    void SetUp() override {
        ArmatureRegistrationTest::SetUp();
        startScene();
        Director::instance().setFrameHook([this] { insideFrame_ = true; });
    }
    // Steps one frame, remembering that we were inside Director::mainLoop meanwhile.
    void stepFrame() {
        step(1);
        insideFrame_ = false;
    }
    // Lets the loader finish, then steps frames until `done` holds; returns the frames stepped.
    template <class Done> int stepUntil(Done done, int maxFrames = 5) {
        for (int frames = 0; frames < maxFrames; ++frames) {
            if (done()) return frames;
            manager().waitForLoader();
            stepFrame();
        }
        return done() ? maxFrames : -1;
    }

    bool insideFrame_ = false;
};

TEST_F(ArmatureAsyncTest, CompletionRunsOnTheMainThreadInsideAFrameAndTheDataIsUsable) {
    struct Call {
        float progress = 0;
        std::thread::id thread;
        bool insideFrame = false;
        uint64_t frame = 0;
        bool usable = false;
    };
    std::vector<Call> calls;
    // The arm's second picture lives in the other sheet; give it so creating the hero is quiet.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(kHeroSheet1, kHeroPicture1));
    manager().addArmatureFileInfoAsync(kHeroPicture0, kHeroSheet0, kHeroConfig, [&](float progress) {
        Armature* hero = Armature::create("TestHero");
        calls.push_back(
            {progress, std::this_thread::get_id(), insideFrame_, frame(),
             hero && hero->getBone("body")->getPictureIndex() == 0 && manager().getTextureData("hero_body") != nullptr});
    });
    EXPECT_TRUE(calls.empty()); // never called back from inside the request
    manager().waitForLoader();
    EXPECT_TRUE(calls.empty()); // parsed, but handed over only at the next frame boundary
    EXPECT_EQ(manager().getArmatureData("TestHero"), nullptr);
    const uint64_t before = frame();
    stepFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].progress, 1.0f);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(calls[0].insideFrame);
    EXPECT_EQ(calls[0].frame, before); // at the start of the frame, before the frame's logic
    EXPECT_TRUE(calls[0].usable);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(ArmatureAsyncTest, RequestsFinishInOrderAndASecondSheetAddsOnlyTheSheet) {
    std::vector<std::string> order;
    manager().addArmatureFileInfoAsync(kHeroPicture0, kHeroSheet0, kHeroConfig, [&](float) { order.push_back("sheet0"); });
    manager().addArmatureFileInfoAsync("", "", "armature/Patchy.ExportJson", [&](float) { order.push_back("patchy"); });
    manager().addArmatureFileInfoAsync(kHeroPicture1, kHeroSheet1, kHeroConfig, [&](float) { order.push_back("sheet1"); });
    ASSERT_GE(stepUntil([&] { return order.size() == 3; }), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"sheet0", "patchy", "sheet1"}));
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("hero_arm_fire.png"));
    EXPECT_NE(manager().getArmatureData("Patchy"), nullptr);
    ASSERT_NE(manager().getTextureData("hero_body.png"), nullptr);
    EXPECT_EQ(manager().getTextureData("hero_body.png")->contours.size(), 2u);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(ArmatureAsyncTest, FailuresAreReportedOnceAndStillCallBack) {
    ExpectLogProblems expected(2);
    std::vector<std::string> done;
    manager().addArmatureFileInfoAsync(kHeroPicture0, kHeroSheet0, "armature/Truncated.ExportJson",
                                       [&](float p) { done.push_back("truncated " + std::to_string(p)); });
    manager().addArmatureFileInfoAsync("", "", "armature/Absent.ExportJson",
                                       [&](float p) { done.push_back("absent " + std::to_string(p)); });
    ASSERT_GE(stepUntil([&] { return done.size() == 2; }), 0);
    EXPECT_EQ(done, (std::vector<std::string>{"truncated 1.000000", "absent 1.000000"}));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messagesWith("armature/Truncated.ExportJson:3:1:"), 1u);
    EXPECT_EQ(messagesWith("armature/Absent.ExportJson"), 1u);
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("hero_body.png"));
}

// What a completion captures is often a RefPtr to a node, whose count is not atomic: a copy or
// a release on the loader thread races with the main thread's own (the loading scene's rare
// crash). The witness counts every copy, move and destruction made off the main thread.
struct ThreadWitness {
    explicit ThreadWitness(std::atomic<int>* offMain) : offMain_(offMain) {}
    ThreadWitness(const ThreadWitness& other) : offMain_(other.offMain_) { note(); }
    ThreadWitness(ThreadWitness&& other) noexcept : offMain_(other.offMain_) { note(); }
    ThreadWitness& operator=(const ThreadWitness&) = delete;
    ~ThreadWitness() { note(); }
    void note() const {
        if (std::this_thread::get_id() != mainThread()) ++*offMain_;
    }
    static std::thread::id mainThread() {
        static const std::thread::id id = std::this_thread::get_id();
        return id;
    }

private:
    std::atomic<int>* offMain_;
};

TEST_F(ArmatureAsyncTest, ACompletionAndWhatItCapturesAreCopiedAndReleasedOnTheMainThreadOnly) {
    ThreadWitness::mainThread();
    std::atomic<int> offMain{0};
    int ran = 0;
    {
        ThreadWitness witness(&offMain);
        manager().addArmatureFileInfoAsync(kHeroPicture0, kHeroSheet0, kHeroConfig, [witness, &ran](float) { ++ran; });
        // A second one whose completion Director::reset drops before it runs.
        manager().addArmatureFileInfoAsync("", "", "armature/Patchy.ExportJson", [witness, &ran](float) { ++ran; });
    }
    manager().waitForLoader();
    ASSERT_EQ(offMain, 0);
    stepFrame();
    EXPECT_EQ(ran, 2);
    manager().addArmatureFileInfoAsync("", "", "armature/Rival.ExportJson",
                                       [witness = ThreadWitness(&offMain), &ran](float) { ++ran; });
    manager().waitForLoader();
    Director::instance().reset();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(offMain, 0);
}

TEST_F(ArmatureAsyncTest, LoaderAndMainThreadShareTheRegistrySafely) {
    // The loader consults the registry for each queued request while the main thread keeps
    // registering, removing and looking up: under the thread sanitizer any unguarded access shows.
    std::vector<int> done;
    for (int i = 0; i < 16; ++i) {
        manager().addArmatureFileInfoAsync(kHeroPicture0, kHeroSheet0, i % 2 ? kHeroConfig : "armature/Patchy.ExportJson",
                                           [&done, i](float) { done.push_back(i); });
    }
    for (int i = 0; i < 40; ++i) {
        manager().removeArmatureFileInfo(kHeroConfig);
        EXPECT_TRUE(manager().addArmatureFileInfo("", "", kHeroConfig));
        EXPECT_NE(manager().getTextureData("hero_body.png"), nullptr);
        EXPECT_NE(manager().getArmatureData("TestHero"), nullptr);
    }
    ASSERT_GE(stepUntil([&] { return done.size() == 16; }), 0);
    std::vector<int> inOrder(16);
    for (int i = 0; i < 16; ++i) inOrder[static_cast<size_t>(i)] = i;
    EXPECT_EQ(done, inOrder);
    EXPECT_NE(manager().getArmatureData("TestHero"), nullptr);
    EXPECT_NE(manager().getArmatureData("Patchy"), nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

} // namespace
} // namespace enginetest
