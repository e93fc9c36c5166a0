// The SDL renderer drawn off-screen: every draw path against a reference mapping of the picture,
// opacity, tint, radial progress, clipping, layers under scene transitions, text and screenshots.
#include "ExpectLogProblems.h"
#include "SdlTestSupport.h"

#include "base/Log.h"
#include "director/TransitionScene.h"
#include "scene/ClippingRectangleNode.h"
#include "scene/LayerColor.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

#include <cmath>
#include <ostream>

using namespace engine;
using sdltest::near;
using sdltest::show;

namespace {

// The order is part of the contract: the transform test uses the value as an index into an array
// of the renderer's four counters, so a new or moved entry must be matched there.
enum class Path { Copy, Variant, Rotated, Geometry };

// One row of the transform table. The name becomes part of the test's name, so it must be unique
// and made of characters gtest accepts there.
struct TransformCase {
    const char* name;
    float rotation;
    float scaleX, scaleY;
    bool flipX, flipY;
    // Unequal values squash the child after its own rotation. With 2 and 1 over a child turned by
    // 30 degrees the result is a shear, which a turn and a scale of the picture alone can't
    // express.
    float parentScaleX, parentScaleY;
    Path path;
    int w, h; ///< the picture's size
};

// Every case is checked against the picture mapped back through the node's own inverse
// transform, so a wrong direction, centre, mirror or path shows as mismatching pixels.
const TransformCase kTransformCases[] = {
    {"plain", 0, 1, 1, false, false, 1, 1, Path::Copy, 40, 20},
    {"scaled", 0, 2.5f, 1.5f, false, false, 1, 1, Path::Copy, 40, 20},
    {"flippedX", 0, 1, 1, true, false, 1, 1, Path::Variant, 40, 20},
    {"flippedY", 0, 1, 1, false, true, 1, 1, Path::Variant, 40, 20},
    {"negativeScale", 0, -1.5f, 1.5f, false, false, 1, 1, Path::Variant, 40, 20},
    {"quarterTurn", 90, 1, 1, false, false, 1, 1, Path::Variant, 40, 20},
    {"halfTurn", 180, 1, 1, false, false, 1, 1, Path::Variant, 40, 20},
    {"threeQuarterTurn", 270, 2, 2, false, false, 1, 1, Path::Variant, 40, 20},
    {"minusQuarterFlipped", -90, 1, 1, true, false, 1, 1, Path::Variant, 40, 20},
    {"thirtyDegrees", 30, 1, 1, false, false, 1, 1, Path::Variant, 40, 20},
    {"fortyFiveScaled", 45, 2, 2, false, false, 1, 1, Path::Variant, 40, 20},
    {"twoHundredFlipped", 200, 1.5f, 1.5f, false, true, 1, 1, Path::Variant, 40, 20},
    {"nonUniformUnderRotation", 30, 2, 1, false, false, 1, 1, Path::Geometry, 40, 20},
    {"shearFromParent", 30, 1, 1, false, false, 2, 1, Path::Geometry, 40, 20},
    // Too big to keep turned copies of: mapped through the compositor.
    {"bigThirtyDegrees", 30, 1.5f, 1.5f, false, false, 1, 1, Path::Rotated, 160, 80},
    {"bigTwoHundredMirrored", 200, 1, 1, true, false, 1, 1, Path::Rotated, 100, 70},
};

using RenderTest = sdltest::SdlRenderTest;

class SpriteTransformTest : public sdltest::SdlRenderTest, public ::testing::WithParamInterface<TransformCase> {};

// Reference colour of picture pixel (px, py) of the w x h quadrant picture; -1 near an edge.
int quadrant(float px, float py, float w, float h) {
    // The margin is counted in picture pixels, so it widens on screen with the node's scale. It
    // keeps filtering and rounding at the edges from being counted as errors.
    const float margin = 1.6f;
    if (px < -margin || py < -margin || px > w + margin || py > h + margin) return 0; // background
    // What is left here lies inside the picture or within the margin of its border. For a 40 x 20
    // picture px = -2 was already background, while px = -1 and px = 1 are both undecided.
    if (px < margin || py < margin || px > w - margin || py > h - margin) return -1;
    if (std::abs(px - w / 2) < margin || std::abs(py - h / 2) < margin) return -1;
    // Numbers run top-left 1, top-right 2, bottom-left 3, bottom-right 4, with py counted
    // downwards. In a 40 x 20 picture (10, 5) gives 1 and (30, 15) gives 4. The colours in
    // classify() and writeQuadrantPng() follow the same order.
    return py < h / 2 ? (px < w / 2 ? 1 : 2) : (px < w / 2 ? 3 : 4);
}

// Turns a drawn colour back into the numbers quadrant() uses. The reference colours differ by 255
// in at least one channel, so the tolerances can't overlap. A blend that matches none gives -2,
// which no expected value equals, so it counts as wrong.
int classify(Color4B c) {
    if (near(c, 0, 0, 0, 40)) return 0;
    if (near(c, 255, 0, 0, 60)) return 1;
    if (near(c, 0, 0, 255, 60)) return 2;
    if (near(c, 0, 255, 0, 60)) return 3;
    if (near(c, 255, 255, 255, 60)) return 4;
    return -2;
}

// Draws the sprite under a scaled parent, checks which draw path took it, then samples a grid of
// screen points. Each point is mapped back into the picture to predict its quadrant, and the
// prediction is compared with the pixel drawn, in two successive frames.
TEST_P(SpriteTransformTest, MatchesThePictureMappedThroughTheNode) {
    const TransformCase& c = GetParam();
    Texture* texture = TextureCache::shared().addImage(writeQuadrantPng(c.w, c.h));
    ASSERT_TRUE(texture);
    Node* parent = Node::create();
    // The middle of the 480 x 800 frame and of the sampled square, which reaches 150 to each side.
    // The largest case, 160 x 80 at 1.5, has a half diagonal of about 134 and so stays inside at
    // whatever angle.
    parent->setPosition(240, 400);
    parent->setScale(c.parentScaleX, c.parentScaleY);
    scene_->addChild(parent);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scaleX, c.scaleY);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    parent->addChild(sprite);
    render();

    // Read before the second render, since the table names the path of the first frame and a later
    // frame may take another one.
    const auto& paths = renderer_->pathCounts();
    int taken[] = {paths.copies, paths.variants, paths.rotated, paths.geometry};
    EXPECT_EQ(taken[int(c.path)], 1) << "copies " << paths.copies << " variants " << paths.variants << " rotated "
                                     << paths.rotated << " geometry " << paths.geometry;

    // The node-to-world transform includes the parent's position and scale, so its inverse leads
    // from a design point straight to the sprite's own space.
    AffineTransform toPicture = sprite->getNodeToWorldTransform().inverted();
    // The first frame draws through SDL; from the second on, prepared copies may take over.
    for (int frame = 1; frame <= 2; ++frame) {
        if (frame == 2) render();
        int checked = 0, wrong = 0;
        std::string firstWrong;
        // Steps of 3 over 300 x 300 points give 10000 samples. The added 0.5 aims at pixel
        // centres: y = 250.5 becomes row int(549.5) = 549, the row covering design y 250 to 251.
        for (int y = 250; y < 550; y += 3) {
            for (int x = 90; x < 390; x += 3) {
                Vec2 local = toPicture.apply({float(x) + 0.5f, float(y) + 0.5f});
                // Flips are not part of the node's transform, unlike a negative scale, so they are
                // undone here. Node space has y upwards and picture rows run downwards, hence the
                // subtraction without a flip: at height 20, local.y = 15 is row 5, and with flipY
                // it is row 15.
                float px = c.flipX ? float(c.w) - local.x : local.x, py = c.flipY ? local.y : float(c.h) - local.y;
                int expected = quadrant(px, py, float(c.w), float(c.h));
                if (expected < 0) continue;
                ++checked;
                Color4B got = at(float(x) + 0.5f, float(y) + 0.5f);
                // The right side of the && runs only on a mismatch, so wrong counts mismatches and
                // the message keeps the first one.
                if (classify(got) != expected && wrong++ == 0) {
                    firstWrong = "at design (" + std::to_string(x) + "," + std::to_string(y) + ") expected quadrant " +
                                 std::to_string(expected) + " got " + show(got);
                }
            }
        }
        // Without this, a grid whose points were nearly all skipped would pass with zero
        // mismatches.
        EXPECT_GT(checked, 100);
        EXPECT_EQ(wrong, 0) << "frame " << frame << ": " << firstWrong;
    }
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// TransformCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(DrawPaths, SpriteTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderTest, OpacityAndTintModulateThePicture) {
    sdltest::addFlatPicture("render_white.png", 40, 40, {255, 255, 255, 255});
    Sprite* half = Sprite::create("render_white.png");
    half->setPosition(100, 100);
    half->setOpacity(128);
    scene_->addChild(half);
    Sprite* tinted = Sprite::create("render_white.png");
    tinted->setPosition(300, 100);
    tinted->setColor({255, 128, 0});
    scene_->addChild(tinted);
    render();
    // White at opacity 128 over black gives 255 * 128 / 255 = 128 in each channel. The tint
    // multiplies the same way, so its green of 128 stays 128.
    EXPECT_TRUE(near(at(100, 100), 128, 128, 128, 3)) << show(at(100, 100));
    EXPECT_TRUE(near(at(300, 100), 255, 128, 0, 3)) << show(at(300, 100));
}

// From the second frame on, a picture drawn with the same tint comes from a cached copy with the
// tint baked in; it must look like SDL's own modulation of the first frame (SDL's plain blend
// rounds a little differently from its modulating one: at most two steps per channel).
// SDL's blitters alone (the compositor fades by itself and bakes colour tints only; the two
// paths are compared in CompositorTest).
TEST_F(RenderTest, BakedTintLooksLikeModulation) {
    renderer_->setCompositing(false);
    Texture* texture = TextureCache::shared().addImage(writeQuadrantPng(40, 20));
    struct Look {
        Vec2 at;
        float rotation;
        Color3B color;
        uint8_t opacity;
    };
    // The looks cover colour alone, opacity alone and both together. Two are unturned, which is
    // where the two plain copies expected in the first frame come from.
    const Look looks[] = {{{100, 100}, 0, {255, 128, 0}, 255},
                          {{300, 100}, 0, {255, 255, 255}, 77},
                          {{100, 300}, 90, {10, 200, 250}, 200},
                          {{300, 300}, 33, {255, 255, 255}, 128}};
    for (const Look& l : looks) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(l.at);
        s->setRotation(l.rotation);
        s->setColor(l.color);
        s->setOpacity(l.opacity);
        scene_->addChild(s);
    }
    // Samples a square of 24 to each side around each sprite. Half the diagonal of a 40 x 20
    // picture is about 22.4, so turned sprites fit too, and centres 200 apart keep the squares
    // separate. The order is fixed, so equal indices in two grabs mean the same point: 625 samples
    // per look.
    auto grab = [&] {
        std::vector<Color4B> pixels;
        for (const Look& l : looks)
            for (int dy = -24; dy <= 24; dy += 2)
                for (int dx = -24; dx <= 24; dx += 2) pixels.push_back(at(l.at.x + float(dx), l.at.y + float(dy)));
        return pixels;
    };
    render();
    // The pixels have to be taken before the next render() draws over the frame.
    auto first = grab();
    EXPECT_EQ(renderer_->pathCounts().copies, 2) << "a tint seen once is modulated by SDL";
    render();
    EXPECT_EQ(renderer_->pathCounts().variants, 4) << "every tinted picture now comes from a baked copy";
    auto second = grab();
    ASSERT_EQ(first.size(), second.size());
    int differ = 0;
    std::string firstDiff;
    for (size_t i = 0; i < first.size(); ++i) {
        // near() compares red, green and blue only; a difference in alpha would pass here.
        if (near(first[i], second[i].r, second[i].g, second[i].b, 2)) continue;
        if (differ++ == 0) firstDiff = "sample " + std::to_string(i) + ": " + show(first[i]) + " then " + show(second[i]);
    }
    EXPECT_EQ(differ, 0) << firstDiff;
}

TEST_F(RenderTest, RadialProgressShowsTheFirstQuarterClockwiseFromTwelve) {
    sdltest::addFlatPicture("render_dial.png", 100, 100, {255, 255, 255, 255});
    ProgressTimer* dial = ProgressTimer::create(Sprite::create("render_dial.png"));
    dial->setType(ProgressTimer::Type::Radial);
    dial->setPercentage(25);
    dial->setPosition(240, 400);
    scene_->addChild(dial);
    render();
    // The dial covers 190 to 290 by 350 to 450. Each sample lies 25 from the centre in both
    // directions, the middle of its quarter, so soft edges along the cut don't matter. Design y
    // points up, so 425 is the upper half.
    EXPECT_TRUE(near(at(265, 425), 255, 255, 255)) << "top-right " << show(at(265, 425));
    EXPECT_TRUE(near(at(215, 425), 0, 0, 0)) << "top-left " << show(at(215, 425));
    EXPECT_TRUE(near(at(265, 375), 0, 0, 0)) << "bottom-right " << show(at(265, 375));
    EXPECT_TRUE(near(at(215, 375), 0, 0, 0)) << "bottom-left " << show(at(215, 375));
}

TEST_F(RenderTest, ClippingRectangleHidesWhatLiesOutside) {
    sdltest::addFlatPicture("render_big.png", 100, 100, {255, 255, 255, 255});
    // The region is in the node's own space. With the node at (200, 200) it covers 200 to 250 by
    // 200 to 230 on screen, while the child would fill 200 to 300 both ways; the two black samples
    // below lie on the child but past the region.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 50, 30));
    clip->setPosition(200, 200);
    scene_->addChild(clip);
    Sprite* child = Sprite::create("render_big.png");
    child->setPosition(50, 50); // covers 0..100 of the clipping node's space
    clip->addChild(child);
    // Added after the clipping node and far from its region, so it would vanish if the clip stayed
    // active.
    Sprite* outside = Sprite::create("render_big.png");
    outside->setPosition(400, 700);
    scene_->addChild(outside);
    render();
    EXPECT_TRUE(near(at(225, 215), 255, 255, 255)) << show(at(225, 215));
    EXPECT_TRUE(near(at(260, 215), 0, 0, 0)) << "right of the region " << show(at(260, 215));
    EXPECT_TRUE(near(at(225, 240), 0, 0, 0)) << "above the region " << show(at(225, 240));
    EXPECT_TRUE(near(at(400, 700), 255, 255, 255)) << "the clip ended with its node " << show(at(400, 700));
}

TEST_F(RenderTest, NestedClipsIntersect) {
    renderer_->beginFrame({0, 0, 0, 255});
    // The two squares span 100 to 300 and 250 to 450, so only 250 to 300 is common to both. The
    // fill covers the whole frame, which leaves the clips alone to decide what shows.
    renderer_->pushClip(Rect(100, 100, 200, 200));
    renderer_->pushClip(Rect(250, 250, 200, 200));
    renderer_->fillRect({480, 800}, AffineTransform::identity(), {255, 0, 0, 255});
    renderer_->popClip();
    renderer_->popClip();
    renderer_->endFrame();
    EXPECT_TRUE(near(at(275, 275), 255, 0, 0));
    EXPECT_TRUE(near(at(150, 150), 0, 0, 0)) << "inside the outer clip only";
    EXPECT_TRUE(near(at(350, 350), 0, 0, 0)) << "inside the inner clip only";
}

// A tile transition half way: tiles near the starting corner have vanished (the incoming blue
// scene shows), tiles at the far corner still show the outgoing red scene whole.
TEST_F(RenderTest, TileTransitionDrawsTheOutgoingSceneThroughALayer) {
    scene_->addChild(LayerColor::create({255, 0, 0, 255}));
    Scene* incoming = Scene::create();
    incoming->addChild(LayerColor::create({0, 0, 255, 255}));
    Director::instance().replaceScene(TransitionScene::create(TransitionScene::Kind::FadeTilesBottomLeft, 1.0f, incoming));
    // The checks need the transition caught part-way. At its start the near corner would still be
    // red and at its end the far corner would be blue, so either extreme fails one of them.
    for (int i = 0; i < 31; ++i) Director::instance().mainLoop();
    render();
    EXPECT_TRUE(near(at(10, 10), 0, 0, 255)) << "bottom-left " << show(at(10, 10));
    EXPECT_TRUE(near(at(470, 790), 255, 0, 0)) << "top-right " << show(at(470, 790));
    EXPECT_GT(renderer_->drawCallCount(), 100) << "the outgoing scene's tiles are drawn one by one";
}

TEST_F(RenderTest, ProgressTransitionClipsTheIncomingSceneToTheCentre) {
    scene_->addChild(LayerColor::create({255, 0, 0, 255}));
    Scene* incoming = Scene::create();
    incoming->addChild(LayerColor::create({0, 0, 255, 255}));
    Director::instance().replaceScene(TransitionScene::create(TransitionScene::Kind::ProgressOutIn, 1.0f, incoming));
    // Needs a moment part-way as well: the centre has to be blue already while the corner is still
    // red.
    for (int i = 0; i < 31; ++i) Director::instance().mainLoop();
    render();
    EXPECT_TRUE(near(at(240, 400), 0, 0, 255)) << show(at(240, 400));
    EXPECT_TRUE(near(at(20, 20), 255, 0, 0)) << show(at(20, 20));
}

TEST_F(RenderTest, LayerPartsLandWhereTheyAreDrawn) {
    renderer_->beginFrame({0, 0, 0, 255});
    int layer = renderer_->beginLayer();
    ASSERT_GT(layer, 0);
    renderer_->fillRect({240, 800}, AffineTransform::identity(), {0, 255, 0, 255}); // left half green
    renderer_->endLayer();
    // The source square lies wholly in the layer's green left half and the target in the right
    // half, which was never filled. Green there can only come from drawLayer().
    renderer_->drawLayer(layer, Rect(0, 0, 100, 100), Rect(300, 600, 100, 100), 255);
    // The same part at alpha 128 over black: 255 * 128 / 255 gives the green of 128 checked below.
    renderer_->drawLayer(layer, Rect(0, 0, 100, 100), Rect(300, 100, 100, 100), 128);
    renderer_->endFrame();
    EXPECT_TRUE(near(at(10, 10), 0, 0, 0)) << "the layer itself is not on screen";
    EXPECT_TRUE(near(at(350, 650), 0, 255, 0));
    EXPECT_TRUE(near(at(350, 150), 0, 128, 0, 3)) << show(at(350, 150));
    EXPECT_TRUE(near(at(450, 650), 0, 0, 0));
}

TEST_F(RenderTest, AdditiveBlendingAddsColour) {
    renderer_->beginFrame({0, 0, 0, 255});
    renderer_->fillRect({480, 800}, AffineTransform::identity(), {0, 200, 0, 255});
    // The mode stays set on the renderer until it is switched back. The first square adds red 200
    // to green 200; the one drawn after the reset must replace the green instead.
    renderer_->setAdditiveBlending(true);
    renderer_->fillRect({100, 100}, AffineTransform::identity(), {200, 0, 0, 255});
    renderer_->setAdditiveBlending(false);
    renderer_->fillRect({100, 100}, AffineTransform::translation(200, 0), {200, 0, 0, 255});
    renderer_->endFrame();
    EXPECT_TRUE(near(at(50, 50), 200, 200, 0)) << show(at(50, 50));
    EXPECT_TRUE(near(at(250, 50), 200, 0, 0)) << show(at(250, 50));
}

TEST_F(RenderTest, TextLeavesInkOnlyWhereItIsWritten) {
    renderer_->beginFrame({0, 0, 0, 255});
    renderer_->drawText("IO", 40, AffineTransform::translation(100, 100), {255, 255, 0, 255});
    renderer_->endFrame();
    // Counts pixels within 10 of the text colour, so softened glyph edges are left out. The rows
    // 100 to 139 match the text size of 40.
    auto inkIn = [&](int x0, int x1) {
        int ink = 0;
        for (int y = 100; y < 140; ++y)
            for (int x = x0; x < x1; ++x) ink += near(at(float(x) + 0.5f, float(y) + 0.5f), 255, 255, 0, 10);
        return ink;
    };
    int i = inkIn(100, 124), o = inkIn(124, 148);
    EXPECT_GT(i, 40);
    EXPECT_GT(o, 40);
    // Equal counts would hint that both letters were drawn as the same replacement shape.
    EXPECT_NE(i, o) << "I and O have different glyphs";
    EXPECT_EQ(inkIn(150, 200), 0) << "nothing after the text";
    EXPECT_FLOAT_EQ(renderer_->measureText("IO", 40), 48);
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsPng) {
    scene_->addChild(LayerColor::create({10, 200, 30, 255}));
    render();
    std::string path = (scratch() / "shot.png").string();
    ASSERT_TRUE(renderer_->saveFramePng(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 480);
    EXPECT_EQ(png->h, 800);
    // The loader chooses the surface format from the file. Converting to RGBA32 fixes the byte
    // order in memory to red, green, blue, alpha, as the next lines read it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // Row 400, column 240. Rows are stepped by pitch, not by width times 4, because SDL may pad
    // them.
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 400 * rgba->pitch + 240 * 4;
    EXPECT_TRUE(near({p[0], p[1], p[2], p[3]}, 10, 200, 30, 1));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST_F(RenderTest, UndecodablePictureDrawsACheckerAndSaysSoOnce) {
    ExpectLogProblems expected;
    auto path = scratch() / "zqv_broken.png";
    {
        // A valid PNG header (so the size is known) with garbage after it.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0\0\0\0\0garbage", 41);
        FILE* f = std::fopen(path.string().c_str(), "wb");
        // Written by length because the data contains zero bytes, at which a string function would
        // stop.
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Texture* texture = TextureCache::shared().addImage("zqv_broken.png");
    ASSERT_TRUE(texture);
    int errors = 0;
    // Installed after addImage(), so only messages from drawing are counted. It captures a local
    // by reference and must be removed before the test returns.
    setLogSink([&](LogLevel level, std::string_view text) {
        errors += level == LogLevel::Error && text.find("zqv_broken.png") != text.npos;
    });
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(240, 400);
    scene_->addChild(s);
    // Two frames, because a message repeated per draw would push the count to 2.
    render();
    render();
    setLogSink(nullptr);
    EXPECT_EQ(errors, 1);
    // Fails only if both points are near black, so one of them may fall on a dark field.
    EXPECT_FALSE(near(at(240, 400), 0, 0, 0, 5) && near(at(232, 392), 0, 0, 0, 5)) << "something is drawn";
}

} // namespace

namespace {

// The accelerated path draws at the window's size into a viewport (letterboxing). SDL's renderer
// on a wide surface stands in for the GPU here: the design area lands in the middle, the bars
// stay the clear colour, and a layer (a transition) comes back to the viewport.
TEST(RendererViewportTest, DrawsTheDesignAreaIntoTheViewportOnly) {
    // This test has no fixture, so it must clear the shared director itself, both here and at the
    // end.
    Director::instance().reset();
    sdltest::addFlatPicture("viewport_box.png", 40, 40, {255, 255, 255, 255});
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1000, 800, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(surface);
    auto renderer = std::make_unique<SdlRenderer>(SDL_CreateSoftwareRenderer(surface), false);
    // Centres a 480 wide area in 1000 pixels: (1000 - 480) / 2 = 260, leaving bars at 0 to 259 and
    // 740 to 999.
    renderer->setViewport({260, 0, 480, 800});
    EXPECT_EQ(renderer->outputWidth(), 480);
    // A colour other than black, so that a bar reading 0 proves it was cleared and not merely left
    // as created.
    SDL_FillRect(surface, nullptr, 0x123456);
    Scene* scene = Scene::create();
    Sprite* box = Sprite::create("viewport_box.png");
    // Centred here, the 40 x 40 box covers surface columns 260 to 299 and rows 0 to 39. Column 265
    // is therefore inside, 255 in the bar and 300 just past the box.
    box->setPosition(20, 780); // the design area's top-left corner
    scene->addChild(box);
    Director::instance().runWithScene(scene);
    Director::instance().mainLoop();
    auto pixel = [&](int x, int y) {
        // SDL may queue draw commands; without the flush the surface could still hold older
        // pixels. The mask below drops the byte this format leaves unused.
        SDL_RenderFlush(renderer->sdlRenderer());
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
    };
    // The second pass repeats the checks after the layer drawn at the end of the first.
    for (int pass = 0; pass < 2; ++pass) {
        Director::instance().render(*renderer);
        EXPECT_EQ(pixel(265, 5), 0xFFFFFFu) << "the box at the design area's corner";
        EXPECT_EQ(pixel(255, 5), 0u) << "the left bar is cleared";
        EXPECT_EQ(pixel(300, 5), 0u) << "beside the box";
        EXPECT_EQ(pixel(990, 790), 0u) << "the right bar is cleared";
        // A layer in between must not leave drawing outside the viewport.
        renderer->beginFrame({0, 0, 0, 255});
        int layer = renderer->beginLayer();
        renderer->endLayer();
        EXPECT_GT(layer, 0);
        renderer->endFrame();
    }
    Director::instance().reset();
    // The software renderer draws into the surface, so it has to go before the surface is freed.
    renderer.reset();
    SDL_FreeSurface(surface);
}

} // namespace
