// Helpers for the SDL backend tests: a fresh director and an off-screen 480 x 800 software frame
// per test, pictures registered as placeholders or written as PNG files, and colour checks.
#pragma once

#include "cache/PlaceholderCatalog.h"
#include "cache/TextureCache.h"
#include "director/Director.h"
#include "files/FileUtils.h"
#include "platform/sdl/SdlSurfaceRenderer.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

namespace sdltest {

inline bool near(engine::Color4B c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

inline std::string show(engine::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

/// A flat placeholder picture of `w` x `h` pixels in `fill`, no border, no label.
inline void addFlatPicture(const std::string& name, int w, int h, engine::Color4B fill) {
    engine::PlaceholderLook look;
    look.width = w;
    look.height = h;
    look.fill = fill;
    look.border = {0, 0, 0, 0};
    engine::PlaceholderCatalog::shared().add(name, look);
}

class SdlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        engine::TextureCache::shared().removeAllTextures();
        // Pictures the tests write go to a scratch folder searched after the test data.
        std::filesystem::create_directories(scratch());
        engine::FileUtils::shared().setAssetsRoot(ZQV_SDL_TEST_DATA);
        engine::FileUtils::shared().addSearchPath(scratch().string());
        renderer_ = engine::SdlSurfaceRenderer::create(480, 800);
        ASSERT_TRUE(renderer_);
        scene_ = engine::Scene::create();
        engine::Director::instance().runWithScene(scene_);
        engine::Director::instance().mainLoop();
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::TextureCache::shared().removeAllTextures();
        renderer_.reset();
        engine::FileUtils::shared().setAssetsRoot(ZQV_SOURCE_ASSETS);
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    }
    /// A scratch folder of this test process (CTest runs test cases in parallel processes).
    static std::filesystem::path scratch() {
        return std::filesystem::path(::testing::TempDir()) / ("zqv_sdl_render_" + std::to_string(getpid()));
    }
    /// Draws the running scene into the off-screen frame.
    void render() { engine::Director::instance().render(*renderer_); }
    /// The frame's pixel under design point (x, y).
    engine::Color4B at(float x, float y) { return renderer_->pixelAt(int(x), int(800 - y)); }
    /// A PNG in the test's temporary folder with four quadrants: top-left red, top-right blue,
    /// bottom-left green, bottom-right white. Returns its picture name.
    static std::string writeQuadrantPng(int w, int h) {
        std::string name = "quadrants_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        std::string path = (scratch() / name).string();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                bool left = x < w / 2, top = y < h / 2;
                uint32_t c = top ? (left ? SDL_MapRGBA(s->format, 255, 0, 0, 255) : SDL_MapRGBA(s->format, 0, 0, 255, 255))
                                 : (left ? SDL_MapRGBA(s->format, 0, 255, 0, 255) : SDL_MapRGBA(s->format, 255, 255, 255, 255));
                static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = c;
            }
        }
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return name;
    }

    std::unique_ptr<engine::SdlSurfaceRenderer> renderer_;
    engine::Scene* scene_ = nullptr;
};

} // namespace sdltest
