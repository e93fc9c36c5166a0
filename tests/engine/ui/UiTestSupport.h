// Shared by the UI tests: a renderer that records what is drawn, placeholder pictures, a log
// capture, and a fixture that points the file search at tests/data/ui.
#pragma once

#include "engine/EngineHarness.h"

#include "base/Log.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "files/FileUtils.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "ui/LayoutReader.h"

#include <string>
#include <vector>

namespace uitest {

/// Records every textured quad, fill and text line of one frame.
class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        std::string texture;
        engine::Rect source;
        engine::Size size;
        engine::AffineTransform world;
        engine::Color4B tint;
    };
    struct Fill {
        engine::Size size;
        engine::AffineTransform world;
        engine::Color4B color;
    };

    void beginFrame(engine::Color4B) override {
        quads.clear();
        fills.clear();
        texts.clear();
    }
    void drawTexture(const engine::Texture& texture, const engine::Rect& source, const engine::Size& size,
                     const engine::AffineTransform& world, engine::Color4B tint, bool, bool) override {
        quads.push_back({texture.getName(), source, size, world, tint});
    }
    void fillRect(const engine::Size& size, const engine::AffineTransform& world, engine::Color4B color) override {
        fills.push_back({size, world, color});
    }
    void drawText(const std::string& text, float, const engine::AffineTransform&, engine::Color4B) override {
        texts.push_back(text);
    }

    /// Draws the running scene once and returns this recorder.
    RecordingRenderer& frame() {
        engine::Director::instance().render(*this);
        return *this;
    }
    /// Quads drawn from `texture`.
    std::vector<Quad> quadsOf(const std::string& texture) const {
        std::vector<Quad> out;
        for (const Quad& q : quads) {
            if (q.texture == texture) out.push_back(q);
        }
        return out;
    }

    std::vector<Quad> quads;
    std::vector<Fill> fills;
    std::vector<std::string> texts;
};

/// A placeholder picture of `width` × `height` pixels under `name`.
inline void addPicture(const std::string& name, int width, int height) {
    engine::PlaceholderLook look;
    look.width = width;
    look.height = height;
    look.label = name;
    engine::PlaceholderCatalog::shared().add(name, look);
}

/// Fresh director, caches, reader and file search (rooted at tests/data/ui) for every test; log
/// warnings and errors are collected in `problems`.
class UiTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedPaths_ = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setAssetsRoot(std::string(ZQV_TEST_DATA) + "/ui");
        resetCaches();
        engine::setLogSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error) problems.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        EngineTest::TearDown();
        resetCaches();
        auto& files = engine::FileUtils::shared();
        files.setAssetsRoot(savedPaths_.empty() ? "assets" : savedPaths_[0]);
        for (size_t i = 1; i < savedPaths_.size(); ++i) files.addSearchPath(savedPaths_[i]);
    }
    static void resetCaches() {
        engine::ui::LayoutReader::destroyInstance();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::PlaceholderCatalog::shared().reset();
        engine::FileUtils::shared().resetReported();
    }
    /// Problems logged that mention `needle`.
    int problemsMentioning(const std::string& needle) const {
        int n = 0;
        for (const std::string& p : problems) n += p.find(needle) != std::string::npos;
        return n;
    }
    /// Builds a widget tree from layout text, failing the test on a parse error.
    static engine::ui::Widget* fromText(const std::string& text) {
        engine::ui::LayoutData data;
        std::string error;
        EXPECT_TRUE(engine::ui::LayoutReader::parseText(text, "test.ExportJson", data, error)) << error;
        return engine::ui::LayoutReader::buildWidgets(data);
    }

    std::vector<std::string> problems;

private:
    std::vector<std::string> savedPaths_;
};

} // namespace uitest
