// Shared fixture of the armature tests: the test data folder as the assets root, clean caches and
// registry, captured warnings and errors, and the hero fixture (tests/data/armature/Hero*.*).
#pragma once

#include "engine/EngineHarness.h"

#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "files/FileUtils.h"

#include <string>
#include <vector>

namespace enginetest {

inline constexpr const char* kHeroConfig = "armature/Hero.ExportJson";
inline constexpr const char* kHeroSheet0 = "armature/Hero0.plist";
inline constexpr const char* kHeroPicture0 = "armature/Hero0.png";
inline constexpr const char* kHeroSheet1 = "armature/Hero1.plist";
inline constexpr const char* kHeroPicture1 = "armature/Hero1.png";

class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::shared();
        savedRoot_ = files.getAssetsRoot();
        savedPaths_ = files.getSearchPaths();
        files.setAssetsRoot(ZQV_TEST_DATA);
        clearCaches();
        engine::setLogSink([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warning) messages_.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::ArmatureDataManager::shared().waitForLoader();
        EngineTest::TearDown(); // drops completions not yet run
        engine::setLogSink(nullptr);
        clearCaches();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setAssetsRoot(savedRoot_);
        for (size_t i = 1; i < savedPaths_.size(); ++i) files.addSearchPath(savedPaths_[i]);
    }

    static void clearCaches() {
        engine::ArmatureDataManager::shared().removeAllArmatureFileInfo();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::PlaceholderCatalog::shared().reset();
        engine::FileUtils::shared().resetReported();
    }

    /// Registers the hero fixture with both of its sheets; fails the test if that fails.
    static void registerHero() {
        auto& manager = engine::ArmatureDataManager::shared();
        ASSERT_TRUE(manager.addArmatureFileInfo(kHeroPicture0, kHeroSheet0, kHeroConfig));
        ASSERT_TRUE(manager.addArmatureFileInfo(kHeroPicture1, kHeroSheet1, kHeroConfig));
    }

    /// A hero armature added to a new running scene at `position`.
    engine::Armature* addHero(engine::Vec2 position = {240, 400}) {
        engine::Scene* scene = startScene();
        engine::Armature* hero = engine::Armature::create("TestHero");
        if (!hero) return nullptr;
        hero->setPosition(position);
        scene->addChild(hero);
        return hero;
    }

    /// Messages (warnings and errors) logged so far that contain `part`.
    size_t messagesWith(const std::string& part) const {
        size_t n = 0;
        for (const std::string& m : messages_) n += m.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> messages_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

} // namespace enginetest
