// The compositor (pixman) against SDL's blitters alone: the same busy scene — plain, faded,
// tinted, turned and mirrored sprites, opaque and translucent fills, a progress ring, flat
// polygons, text and a clipped region — drawn both ways must look the same. Opaque copies and
// fills are exact; blending rounds differently (pixman divides by 255 with rounding, SDL by 256),
// which moves a blended channel by a few steps, and polygon edges may differ by a pixel.
#include "SdlTestSupport.h"

#include "scene/ClippingRectangleNode.h"
#include "scene/DrawNode.h"
#include "scene/Label.h"
#include "scene/LayerColor.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

#include <cmath>
#include <random>

using namespace engine;

namespace {

class CompositorTest : public sdltest::SdlRenderTest {
protected:
    void buildBusyScene() {
        using Shape = PlaceholderLook::Shape;
        const Shape shapes[] = {Shape::Rect, Shape::Rounded, Shape::Circle, Shape::Diamond, Shape::Ring, Shape::Star};
        for (int k = 0; k < 6; ++k) {
            PlaceholderLook look;
            look.width = 24 + 4 * k;
            look.height = 32;
            look.shape = shapes[k];
            look.fill = {uint8_t(60 + k * 30), uint8_t(220 - k * 25), uint8_t(90 + k * 20), 255};
            look.border = {250, 250, 250, 255};
            look.label = k % 2 ? "E" : "";
            PlaceholderCatalog::shared().add("comp_kind" + std::to_string(k) + ".png", look);
        }
        sdltest::addFlatPicture("comp_ring.png", 80, 80, {255, 200, 0, 255});
        scene_->addChild(LayerColor::create({20, 30, 60, 255}, 480, 800));
        scene_->addChild(LayerColor::create({200, 0, 0, 90}, 200, 300));
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(0, 480), uy(0, 800), ua(0, 360);
        for (int i = 0; i < 300; ++i) {
            Sprite* s = Sprite::create("comp_kind" + std::to_string(i % 6) + ".png");
            s->setPosition(ux(rng), uy(rng));
            if (i % 3 == 0) s->setRotation(ua(rng));
            if (i % 4 == 1) s->setOpacity(uint8_t(60 + i % 190));
            if (i % 7 == 2) s->setColor({255, 120, 40});
            if (i % 11 == 3) s->setFlippedX(true);
            scene_->addChild(s);
        }
        ProgressTimer* ring = ProgressTimer::create(Sprite::create("comp_ring.png"));
        ring->setType(ProgressTimer::Type::Radial);
        ring->setPercentage(63);
        ring->setPosition(100, 700);
        scene_->addChild(ring);
        DrawNode* shapes2 = DrawNode::create();
        shapes2->drawSolidRect({300, 50}, {420, 120}, {0, 255, 128, 255});
        shapes2->drawDot({380, 600}, 30, {255, 255, 255, 128});
        scene_->addChild(shapes2);
        ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(50, 300, 150, 100));
        Sprite* big = Sprite::create("comp_ring.png");
        big->setPosition(120, 340);
        clip->addChild(big);
        scene_->addChild(clip);
        Label* text = Label::createWithSystemFont("SCORE 012345", "", 24);
        text->setPosition(240, 760);
        scene_->addChild(text);
    }
    /// The frame as the renderer draws it in a later frame (prepared copies made).
    std::vector<uint32_t> draw(bool compositing) {
        renderer_->setCompositing(compositing);
        for (int i = 0; i < 3; ++i) render();
        return renderer_->framePixels();
    }
};

TEST_F(CompositorTest, DrawsTheBusySceneAsSdlsBlittersDo) {
    buildBusyScene();
    Director::instance().mainLoop();
    std::vector<uint32_t> sdl = draw(false);
    std::vector<uint32_t> composed = draw(true);
    ASSERT_EQ(sdl.size(), composed.size());
    // The two shapes drawn as triangles (frame pixels): the ring and the translucent dot.
    auto onShape = [](int x, int y) {
        return (x >= 58 && x <= 142 && y >= 58 && y <= 142) || (x >= 340 && x <= 420 && y >= 160 && y <= 240);
    };
    size_t differing = 0, edges = 0, elsewhere = 0;
    for (size_t i = 0; i < sdl.size(); ++i) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d = std::max(d, std::abs(int(sdl[i] >> shift & 0xFF) - int(composed[i] >> shift & 0xFF)));
        if (d > 0) ++differing;
        if (d > 8) ++(onShape(int(i % 480), int(i / 480)) ? edges : elsewhere);
    }
    // Blending: SDL rounds down (it divides by 256), pixman to the nearest (by 255): a few steps
    // apart at most, SDL's a little darker. Polygon edges: the two rasterisers give a border
    // pixel to different sides.
    EXPECT_EQ(elsewhere, 0u) << "pixels off by more than rounding outside the shapes' edges";
    EXPECT_LE(edges, 300u) << "edge pixels of the ring and the dot";
    EXPECT_GT(differing, 0u) << "both paths were drawn";
}

TEST_F(CompositorTest, OpaqueCopiesAndFillsAreExact) {
    sdltest::addFlatPicture("comp_solid.png", 40, 30, {10, 200, 90, 255});
    scene_->addChild(LayerColor::create({100, 50, 25, 255}, 480, 800));
    Sprite* s = Sprite::create("comp_solid.png");
    s->setPosition(101, 203);
    scene_->addChild(s);
    Director::instance().mainLoop();
    std::vector<uint32_t> sdl = draw(false), composed = draw(true);
    ASSERT_EQ(sdl.size(), composed.size());
    for (size_t i = 0; i < sdl.size(); ++i) {
        ASSERT_EQ(sdl[i] & 0xFFFFFF, composed[i] & 0xFFFFFF) << "pixel " << i % 480 << "," << i / 480;
    }
    EXPECT_TRUE(sdltest::near(at(101, 203), 10, 200, 90, 0)) << sdltest::show(at(101, 203));
    EXPECT_TRUE(sdltest::near(at(300, 500), 100, 50, 25, 0)) << sdltest::show(at(300, 500));
}

// Added light (particles' additive blending) goes through the compositor too: faded, tinted and
// flat, it must add what SDL's additive blend adds, up to rounding.
TEST_F(CompositorTest, AddedLightIsComposedAsSdlAddsIt) {
    PlaceholderLook look;
    look.width = 40;
    look.height = 40;
    look.shape = PlaceholderLook::Shape::Circle;
    look.fill = {255, 160, 40, 200};
    look.border = {255, 255, 255, 120};
    PlaceholderCatalog::shared().add("comp_glow.png", look);
    Texture* glow = TextureCache::shared().addImage("comp_glow.png");
    ASSERT_NE(glow, nullptr);
    auto frame = [&](bool compositing) {
        renderer_->setCompositing(compositing);
        renderer_->beginFrame({0, 0, 0, 255});
        renderer_->fillRect({480, 800}, AffineTransform::identity(), {30, 60, 90, 255});
        renderer_->setAdditiveBlending(true);
        const Color4B tints[] = {{255, 255, 255, 255}, {255, 255, 255, 120}, {90, 200, 255, 255}, {255, 80, 80, 160}};
        for (int i = 0; i < 4; ++i)
            renderer_->drawTexture(*glow, Rect(0, 0, 40, 40), {40, 40}, AffineTransform::translation(50.0f + 100 * i, 400),
                                   tints[i], false, false);
        renderer_->fillRect({60, 60}, AffineTransform::translation(50, 600), {100, 0, 50, 128});
        renderer_->setAdditiveBlending(false);
        renderer_->endFrame();
        return renderer_->framePixels();
    };
    // Twice each way: the tinted look is drawn from its prepared copy the second time.
    for (int round = 0; round < 2; ++round) {
        std::vector<uint32_t> sdl = frame(false), composed = frame(true);
        ASSERT_EQ(sdl.size(), composed.size());
        int worst = 0;
        for (size_t i = 0; i < sdl.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(int(sdl[i] >> shift & 0xFF) - int(composed[i] >> shift & 0xFF)));
        EXPECT_LE(worst, 2) << "round " << round;
    }
    EXPECT_TRUE(sdltest::near(at(70, 420), 30 + 200, 60 + 125, 90 + 31, 3)) << sdltest::show(at(70, 420));
    EXPECT_TRUE(sdltest::near(at(80, 630), 30 + 50, 60, 90 + 25, 3)) << sdltest::show(at(80, 630));
}

// Pictures too large to pre-turn, turned or sheared: the compositor samples them at the nearest
// pixel as SDL does. The two samplers may give a border pixel to different sides, nothing more.
TEST_F(CompositorTest, TurnedAndShearedLargePicturesLookAsSdlDrawsThem) {
    const std::string name = writeQuadrantPng(120, 90);
    Sprite* turned = Sprite::create(name);
    turned->setPosition(150, 600);
    turned->setRotation(30);
    turned->setScale(1.5f);
    scene_->addChild(turned);
    Sprite* sheared = Sprite::create(name);
    sheared->setPosition(300, 250);
    sheared->setRotation(20);
    sheared->setScaleX(1.6f); // non-uniform under a turn: a shear on screen
    sheared->setOpacity(200);
    scene_->addChild(sheared);
    Director::instance().mainLoop();
    std::vector<uint32_t> sdl = draw(false), composed = draw(true);
    EXPECT_EQ(renderer_->pathCounts().rotated + renderer_->pathCounts().geometry, 2);
    ASSERT_EQ(sdl.size(), composed.size());
    size_t painted = 0, differing = 0;
    for (size_t i = 0; i < sdl.size(); ++i) {
        if ((sdl[i] & 0xFFFFFF) != 0) ++painted;
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d = std::max(d, std::abs(int(sdl[i] >> shift & 0xFF) - int(composed[i] >> shift & 0xFF)));
        if (d > 4) ++differing;
    }
    EXPECT_GT(painted, 25000u);
    EXPECT_LT(differing, painted / 20) << "more than the border pixels differ";
    // Inside each picture its quadrants' colours, exactly.
    for (Vec2 p : {Vec2{150, 630}, Vec2{300, 250}}) {
        const size_t i = size_t(800 - int(p.y)) * 480 + size_t(p.x);
        EXPECT_EQ(sdl[i] & 0xFFFFFF, composed[i] & 0xFFFFFF) << p.x << "," << p.y;
    }
}

// A sheet's frame turned at an angle is prepared from that frame alone, also once the sheet is
// held only as the compositor's copy: no neighbouring frame's pixels show.
TEST_F(CompositorTest, TurnedSheetFrameShowsOnlyItsOwnPixels) {
    Texture* sheet = TextureCache::shared().addImage(writeQuadrantPng(64, 64));
    ASSERT_NE(sheet, nullptr);
    const float c = std::cos(0.6f), s = std::sin(0.6f);
    const AffineTransform turned{c, -s, s, c, 240, 400};
    for (int frame = 0; frame < 3; ++frame) {
        renderer_->beginFrame({0, 0, 0, 255});
        renderer_->drawTexture(*sheet, Rect(0, 0, 64, 64), {64, 64}, AffineTransform::translation(50, 50), {255, 255, 255, 255},
                               false, false); // the whole sheet once: the compositor's copy is made
        renderer_->drawTexture(*sheet, Rect(32, 0, 32, 32), {32, 32}, turned, {255, 255, 255, 255}, false, false);
        renderer_->endFrame();
    }
    EXPECT_GT(renderer_->pathCounts().variants, 0);
    int blue = 0, other = 0;
    for (int y = 340; y < 460; ++y) {
        for (int x = 180; x < 300; ++x) {
            Color4B p = renderer_->pixelAt(x, y);
            if (p.b > 40 && p.r < 20 && p.g < 20)
                ++blue;
            else if (p.r > 20 || p.g > 20)
                ++other;
        }
    }
    EXPECT_GT(blue, 700);
    EXPECT_EQ(other, 0) << "pixels of the sheet's other frames";
}

} // namespace
