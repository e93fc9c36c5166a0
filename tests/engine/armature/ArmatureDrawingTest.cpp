// What an armature shows: geometry from the data, bone pictures, keyframe interpolation on the
// bone sprites, cascaded fades and tints, and what is drawn for each frame.
#include "ExpectLogProblems.h"
#include "engine/armature/ArmatureTestSupport.h"

#include "director/Director.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace enginetest {
namespace {

// Remembers every textured quad drawn in a frame.
class RecordingRenderer : public Renderer {
public:
    struct Quad {
        std::string texture;
        Size size;
        AffineTransform world;
        Color4B tint;
    };
    void beginFrame(Color4B) override { quads.clear(); }
    void drawTexture(const Texture& texture, const Rect&, const Size& size, const AffineTransform& world, Color4B tint, bool,
                     bool) override {
        quads.push_back({texture.getName(), size, world, tint});
    }
    const Quad* find(const std::string& texture) const {
        for (const Quad& q : quads) {
            if (q.texture == texture) return &q;
        }
        return nullptr;
    }
    std::vector<Quad> quads;
};

class ArmatureDrawingTest : public ArmatureTest {
protected:
    void SetUp() override {
        ArmatureTest::SetUp();
        registerHero();
        hero_ = addHero({240, 400});
        ASSERT_NE(hero_, nullptr);
        body_ = hero_->getBone("body")->getDisplayNode();
        arm_ = hero_->getBone("arm")->getDisplayNode();
    }
    void draw() { Director::instance().render(renderer_); }

    Armature* hero_ = nullptr;
    Sprite* body_ = nullptr;
    Sprite* arm_ = nullptr;
    RecordingRenderer renderer_;
};

TEST_F(ArmatureDrawingTest, GeometryComesFromTheDataAndThePositionIsTheRegistrationPoint) {
    EXPECT_EQ(hero_->getContentSize(), Size(80, 100));
    EXPECT_EQ(hero_->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_TRUE(hero_->isCascadeOpacityEnabled());
    EXPECT_TRUE(hero_->isCascadeColorEnabled());
    // The registration point sits at (40, 25) of the content box; bones are placed from it.
    EXPECT_EQ(body_->getPosition(), Vec2(40, 55));
    EXPECT_EQ(arm_->getPosition(), Vec2(60, 65));
    EXPECT_EQ(arm_->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(arm_->getRotation(), 10);
    // So the body's centre (30 above the registration point) lands 30 above the node's position.
    Vec2 world = hero_->convertToWorldSpace(body_->getPosition());
    EXPECT_EQ(world, Vec2(240, 430));
    // Bones draw in z order; a bone without a picture draws nothing.
    draw();
    ASSERT_EQ(renderer_.quads.size(), 2u);
    EXPECT_EQ(renderer_.quads[0].texture, "hero_body.png");
    EXPECT_EQ(renderer_.quads[0].size, Size(40, 60));
    EXPECT_EQ(renderer_.quads[1].texture, "hero_arm.png");
    EXPECT_FALSE(hero_->getBone("marker")->getDisplayNode()->isVisible());
    EXPECT_EQ(hero_->getBone("nope"), nullptr);
}

TEST_F(ArmatureDrawingTest, OffsetsTweenLinearlyFrameByFrame) {
    hero_->getAnimation()->play("run");
    for (int k = 0; k <= 12; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        // run: body offset (0, 0) at frame 0 to (0, 10) at frame 10, looping every 10 frames.
        EXPECT_FLOAT_EQ(body_->getPositionY(), 55.0f + static_cast<float>(k % 10));
        EXPECT_FLOAT_EQ(body_->getPositionX(), 40.0f);
        step(1);
    }
}

TEST_F(ArmatureDrawingTest, ScaleOpacityAndTintTweenAndReachTheLastKey) {
    hero_->getAnimation()->play("dead");
    step(10); // halfway: scale (1, 1) -> (2, 0.5), opacity 255 -> 0, tint white -> red
    EXPECT_FLOAT_EQ(body_->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(body_->getScaleY(), 0.75f);
    EXPECT_EQ(body_->getOpacity(), 128);
    EXPECT_EQ(body_->getColor(), (Color3B{255, 128, 128}));
    draw();
    const RecordingRenderer::Quad* quad = renderer_.find("hero_body.png");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->tint, Color4B(255, 128, 128, 128));
    step(10);
    EXPECT_EQ(body_->getOpacity(), 0);
    EXPECT_EQ(body_->getColor(), (Color3B{255, 0, 0}));
    draw();
    EXPECT_EQ(renderer_.find("hero_body.png"), nullptr); // fully transparent: not drawn
}

TEST_F(ArmatureDrawingTest, StepKeysHoldAndSwitchPictures) {
    Bone* arm = hero_->getBone("arm");
    hero_->getAnimation()->play("attack");
    // attack: arm rotation 0 at 0, tweens to 30 at 3 where the fire picture shows and holds
    // (tween false) until frame 6 returns to rest.
    const float rotation[] = {10, 20, 30, 40, 40, 40, 10};
    const char* picture[] = {"hero_arm.png",      "hero_arm.png",      "hero_arm.png", "hero_arm_fire.png",
                             "hero_arm_fire.png", "hero_arm_fire.png", "hero_arm.png"};
    for (int k = 0; k <= 6; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_NEAR(arm_->getRotation(), rotation[k], 1e-4);
        EXPECT_EQ(arm->getBoneData().pictures[static_cast<size_t>(arm->getPictureIndex())], picture[k]);
        draw();
        EXPECT_NE(renderer_.find(picture[k]), nullptr);
        step(1);
    }
    EXPECT_EQ(arm_->getContentSize(), Size(10, 30));
}

TEST_F(ArmatureDrawingTest, VisibilityKeysHideAndShowTheBone) {
    hero_->getAnimation()->play("ready"); // body hidden on frames 0-1, shown from 2
    EXPECT_FALSE(body_->isVisible());
    step(1);
    EXPECT_FALSE(body_->isVisible());
    step(1);
    EXPECT_TRUE(body_->isVisible());
}

TEST_F(ArmatureDrawingTest, FadingOrTintingTheArmatureReachesEveryPicture) {
    hero_->setOpacity(100);
    hero_->setColor({255, 0, 0});
    draw();
    ASSERT_EQ(renderer_.quads.size(), 2u);
    for (const auto& quad : renderer_.quads) {
        SCOPED_TRACE(quad.texture);
        EXPECT_EQ(quad.tint, Color4B(255, 0, 0, 100));
    }
}

TEST_F(ArmatureDrawingTest, BlendEasesFromTheCurrentPose) {
    ArmatureAnimation* animation = hero_->getAnimation();
    animation->play("run");
    step(4);                   // body offset (0, 4)
    animation->play("charge"); // authored blend of 4 frames towards offset (40, 0)
    EXPECT_EQ(body_->getPosition(), Vec2(40, 59));
    step(2);
    EXPECT_EQ(body_->getPosition(), Vec2(60, 57));
    step(2);
    EXPECT_EQ(body_->getPosition(), Vec2(80, 55));
    // durationTo 0 cuts at once.
    animation->play("run");
    step(3);
    animation->play("charge", 0);
    EXPECT_EQ(body_->getPosition(), Vec2(80, 55));
}

TEST_F(ArmatureDrawingTest, MissingPictureDrawsNothingForThatBoneWithOneMessage) {
    ExpectLogProblems expected;
    // Patchy: bone "ok" shows a frame of the hero's sheet, bone "gone" a picture that exists nowhere.
    ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo("", "", "armature/Patchy.ExportJson"));
    for (int i = 0; i < 2; ++i) {
        Armature* patchy = Armature::create("Patchy");
        ASSERT_NE(patchy, nullptr);
        hero_->getParent()->addChild(patchy);
        EXPECT_FALSE(patchy->getBone("gone")->getDisplayNode()->isVisible());
        EXPECT_EQ(patchy->getBone("gone")->getPictureIndex(), -1);
        patchy->getAnimation()->play("idle");
    }
    step(2);
    ASSERT_EQ(messagesWith("nowhere.png"), 1u);
    EXPECT_EQ(messagesWith("bone \"gone\" of armature \"Patchy\""), 1u);
    draw();
    size_t bodies = 0;
    for (const auto& quad : renderer_.quads) bodies += quad.texture == "hero_body.png";
    EXPECT_EQ(bodies, 3u); // the hero's and both patchies'
    EXPECT_EQ(renderer_.quads.size(), 4u);
}

TEST_F(ArmatureDrawingTest, UnknownArmatureNameGivesNullWithOneMessage) {
    ExpectLogProblems expected(1);
    EXPECT_EQ(Armature::create("NoSuchArmature"), nullptr);
    EXPECT_EQ(Armature::create("NoSuchArmature"), nullptr);
    EXPECT_EQ(messagesWith("NoSuchArmature"), 1u);
}

} // namespace
} // namespace enginetest
