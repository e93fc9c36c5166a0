// The beam and its emitter: the growing glow, the beam's length against enemies and its end.
#include "game/enemies/StandInEnemy.h"
#include "game/field/BattleFixture.h"

#include "player/LaserHead.h"
#include "player/MainRoleBullet_laser.h"
#include "render/Renderer.h"
#include "render/Texture.h"

using namespace engine;
using gametest::BattleTest;

namespace {

// Keeps the size of every quad drawn from the beam's picture.
class BeamRenderer : public Renderer {
public:
    void drawTexture(const Texture&, const Rect& source, const Size& size, const AffineTransform&, Color4B, bool, bool) override {
        sources.push_back(source);
        sizes.push_back(size);
    }
    std::vector<Rect> sources;
    std::vector<Size> sizes;
};

class LaserTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        scene_ = battle();
        ASSERT_TRUE(scene_);
        owner_ = Node::create();
        owner_->setPosition(240, 100);
        scene_->addChild(owner_, 10);
    }
    MainRoleBullet_laser* beamOf() const {
        for (Node* child : owner_->getChildren()) {
            if (auto* beam = dynamic_cast<MainRoleBullet_laser*>(child)) return beam;
        }
        return nullptr;
    }
    Node* enemyAt(Vec2 position, Size size) {
        auto* enemy = gametest::StandInEnemy::create(scene_, position, size);
        enemy->makeSolid();
        return enemy;
    }
    MainScene* scene_ = nullptr;
    Node* owner_ = nullptr;
};

TEST_F(LaserTest, EmitterGrowsForHalfASecondThenGivesWayToTheBeam) {
    RefPtr<LaserHead> head(LaserHead::create(scene_, owner_, {-51, 40}, false));
    ASSERT_TRUE(head);
    EXPECT_TRUE(isChildOf(head.get(), owner_));
    step(15);
    EXPECT_NEAR(head->getScale(), 1.5f, 1e-3);
    EXPECT_EQ(beamOf(), nullptr);
    step(15);
    EXPECT_FALSE(isChildOf(head.get(), owner_));
    MainRoleBullet_laser* beam = beamOf();
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->getLocalZOrder(), 1000);
    EXPECT_EQ(beam->getPosition(), (Vec2{-51, 40}));
    EXPECT_EQ(beam->getAnchorPoint(), (Vec2{0.5f, 0}));
    EXPECT_TRUE(scene_->roleLaserList.contains(beam));
    EXPECT_FALSE(beam->isVisible());
    EXPECT_EQ(beam->damage, 0);
    EXPECT_EQ(beam->head->getPosition(), (Vec2{45, 10}));
    EXPECT_EQ(beam->head->getLocalZOrder(), 2000);
}

TEST_F(LaserTest, ShortBeamIsFullLengthWithoutEnemiesAndEndsAfterItsTime) {
    RefPtr<MainRoleBullet_laser> beam(MainRoleBullet_laser::create(scene_, owner_, {0, 40}, false));
    ASSERT_TRUE(beam);
    step(1);
    EXPECT_TRUE(beam->isVisible());
    EXPECT_EQ(beam->beamLength, 770);
    EXPECT_EQ(beam->hit->getPositionY(), 770);
    step(25);
    EXPECT_TRUE(beam->isVisible());
    step(1);
    EXPECT_FALSE(beam->isVisible());
    EXPECT_FALSE(beam->isScheduled(&MainRoleBullet_laser::updateLaserCollisionWithEnemy));
    step(5);
    EXPECT_TRUE(isChildOf(beam.get(), owner_));
    step(1);
    EXPECT_FALSE(isChildOf(beam.get(), owner_));
    EXPECT_TRUE(scene_->roleLaserList.contains(beam.get()));
}

TEST_F(LaserTest, BeamStopsAtTheNearerOfTwoEnemiesAndIgnoresOnesBesideIt) {
    RefPtr<MainRoleBullet_laser> beam(MainRoleBullet_laser::create(scene_, owner_, {0, 40}, true));
    ASSERT_TRUE(beam);
    // The beam starts at (240, 140) in the world.
    enemyAt({240, 700}, {60, 80}); // bottom at 660
    enemyAt({250, 500}, {60, 80}); // bottom at 460, mid-x 250
    enemyAt({100, 300}, {60, 80}); // beside the beam
    step(1);
    float expected = Vec2{240, 140}.distance({250, 460});
    EXPECT_NEAR(beam->beamLength, expected, 1e-3);
    EXPECT_NEAR(beam->hit->getPositionY(), expected, 1e-3);
    EXPECT_EQ(scene_->enemyList.size(), 3u);
    // Drawn to its length on every frame, also those on which its animation changes picture.
    for (int f = 0; f < 20; ++f) {
        BeamRenderer renderer;
        beam->draw(renderer, RenderState{});
        ASSERT_EQ(renderer.sizes.size(), 1u);
        EXPECT_NEAR(renderer.sizes[0].height, expected, 1e-3) << "frame " << f;
        EXPECT_NEAR(renderer.sources[0].size.height, expected, 1e-3);
        step(1);
    }
    // A permanent beam lasts until the character ends it.
    step(120);
    EXPECT_TRUE(beam->isVisible());
    beam->removeSelf();
    EXPECT_FALSE(beam->isVisible());
    step(6);
    EXPECT_EQ(beam->getParent(), nullptr);
}

} // namespace

namespace {

// With no scene (the character-select preview) the beam joins no list, tests no enemy and is
// drawn full length from the start; a short one still ends after its time.
TEST_F(LaserTest, PreviewBeamIsDrawnFullLengthInNoListAndEndsLikeABattleOne) {
    enemyAt({240, 400}, {60, 80}); // on the beam's line: a battle beam would stop at it
    RefPtr<LaserHead> head(LaserHead::create(nullptr, owner_, {0, 40}, false));
    ASSERT_TRUE(head);
    EXPECT_TRUE(isChildOf(head.get(), owner_));
    step(30);
    MainRoleBullet_laser* beam = beamOf();
    ASSERT_TRUE(beam);
    RefPtr<MainRoleBullet_laser> kept(beam);
    EXPECT_EQ(beam->scene, nullptr);
    EXPECT_TRUE(scene_->roleLaserList.empty());
    EXPECT_TRUE(beam->isVisible());
    EXPECT_EQ(beam->beamLength, 770);
    EXPECT_EQ(beam->hit->getPositionY(), 770);
    EXPECT_FALSE(beam->isScheduled(&MainRoleBullet_laser::updateLaserCollisionWithEnemy));
    BeamRenderer renderer;
    beam->draw(renderer, RenderState{});
    ASSERT_EQ(renderer.sizes.size(), 1u);
    EXPECT_EQ(renderer.sizes[0].height, 770);
    step(26);
    EXPECT_TRUE(beam->isVisible());
    step(1);
    EXPECT_FALSE(beam->isVisible());
    step(6);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(scene_->enemyList.size(), 1u);
}

} // namespace
