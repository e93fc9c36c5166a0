// The falling missiles and their hints, Boss 1's missiles, the warning banner and the projectiles
// in the state dump.
#include "game/field/BattleFixture.h"

#include "enemies/projectiles/EnemyBullet12.h"
#include "enemies/projectiles/EnemyBulletBossMissile.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "enemies/projectiles/EnemyBulletUpMissile.h"
#include "enemies/projectiles/EnemyProjectileDump.h"
#include "enemies/projectiles/HintMissile.h"
#include "enemies/projectiles/Warning.h"

#include "automation/DumpRegistry.h"
#include "automation/StateDump.h"
#include "field/missiel_explode.h"
#include "player/MainRole_Armature.h"
#include "ui/Button.h"

#include <cmath>
#include <cstdlib>

using namespace engine;
using gametest::BattleTest;

namespace {

template <class T> std::vector<T*> childrenOf(Node* parent) {
    std::vector<T*> found;
    for (Node* child : parent->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
    }
    return found;
}

TEST(EnemyBulletUpMissileRule, LowEnoughOnlyBelow820) {
    const struct {
        float y;
        bool low;
    } kCases[] = {{900, false}, {820.5f, false}, {820, false}, {819.9f, true}, {400, true}, {-50, true}};
    for (const auto& c : kCases) EXPECT_EQ(EnemyBulletUpMissile::isLowEnough(c.y), c.low) << c.y;
}

// A small hint: hidden at z x + 10000 for its delay; then the marker (movement 1) and a blinking
// guide line at (x, 771) with the sound; when the marker's movement completes the small missile
// starts at the hint's position. It cannot hit until it is below 820 (checked every 0.1 s): then
// it joins upMissileList and the hint and its line go. Below −90 it leaves the list and the scene.
TEST_F(BattleTest, HintThenMissileThatArmsOnlyWhenLowEnough) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    scene->mainRoleWuDi(); // the missile falls through the character
    scene->soundOn = true;
    HintMissile* hint = HintMissile::create(scene, 1, {240, 850}, -18, 0.5f);
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->getLocalZOrder(), 10240);
    EXPECT_TRUE(isChildOf(hint, scene));
    step(29);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(hint->line);
    step(1);
    ASSERT_TRUE(hint->isVisible());
    ASSERT_TRUE(hint->line);
    Sprite* line = hint->line;
    EXPECT_EQ(hint->getPosition(), (Vec2{240, 771}));
    EXPECT_EQ(line->getPosition(), (Vec2{240, 771}));
    EXPECT_EQ(line->getAnchorPoint(), (Vec2{0.5f, 1}));
    EXPECT_EQ(line->getLocalZOrder(), 10001);
    EXPECT_EQ(audio_->timesPlayed("sound/daodansheng.ogg"), 1);
    step(10);
    EXPECT_GT(line->getOpacity(), 50); // blinking up towards 255

    EnemyBulletUpMissile* missile = nullptr;
    int frames = 0;
    while (!missile && frames++ < 90) {
        step(1);
        auto found = childrenOf<EnemyBulletUpMissile>(scene);
        if (!found.empty()) missile = found.front();
    }
    ASSERT_TRUE(missile);
    missile->retain(); // it frees itself once it leaves
    EXPECT_TRUE(hint->launched);
    EXPECT_EQ(missile->small, 1);
    EXPECT_FLOAT_EQ(missile->getScale(), 0.6f);
    EXPECT_EQ(missile->getContentSize(), (Size{52, 85}));
    EXPECT_FLOAT_EQ(missile->velocityY, -18);
    EXPECT_TRUE(missile->hint.is(hint));
    EXPECT_FALSE(scene->enemyBulletList.contains(missile));
    EXPECT_FALSE(scene->upMissileList.contains(missile));
    EXPECT_TRUE(missile->tailSprite);

    int belowFor = 0;
    while (!missile->canHit()) {
        ASSERT_FALSE(scene->upMissileList.contains(missile));
        step(1);
        if (EnemyBulletUpMissile::isLowEnough(missile->getPositionY())) ++belowFor;
        ASSERT_LE(belowFor, 6) << "armed within 0.1 s of passing 820";
    }
    EXPECT_GE(belowFor, 1);
    EXPECT_TRUE(scene->upMissileList.contains(missile));
    EXPECT_FALSE(isChildOf(hint, scene));
    EXPECT_FALSE(missile->hint);
    EXPECT_FALSE(isChildOf(line, scene));

    while (missile->getPositionY() >= -90) step(1);
    EXPECT_FALSE(scene->upMissileList.contains(missile));
    EXPECT_FALSE(isChildOf(missile, scene));
    missile->release();
}

// The big missile's hint: scaled 1.2 at (x, 762), its line twice as wide; the missile keeps its
// picture's size and the head sits at (50, 84).
TEST_F(BattleTest, BigMissileHint) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    scene->soundOn = false;
    HintMissile* hint = HintMissile::create(scene, 0, {140, 850}, -15, 0);
    ASSERT_TRUE(hint);
    step(2);
    ASSERT_TRUE(hint->line);
    EXPECT_FLOAT_EQ(hint->getScale(), 1.2f);
    EXPECT_EQ(hint->getPosition(), (Vec2{140, 762}));
    EXPECT_FLOAT_EQ(hint->line->getScaleX(), 2);
    EXPECT_EQ(audio_->timesPlayed("sound/daodansheng.ogg"), 0); // sound off
    step(70);
    auto missiles = childrenOf<EnemyBulletUpMissile>(scene);
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles[0]->small, 0);
    EXPECT_FLOAT_EQ(missiles[0]->getScale(), 1);
    EXPECT_EQ(missiles[0]->getContentSize(), Sprite::create("EnemyBulletUpMissile.png")->getContentSize());
}

// Boss 1's missile: still in its launcher until startMove puts it on the scene at z 1501, turned
// to its angle; it flies by (sin a × s, s); below −100 it grows to scale 2, marks a target in
// [100, 380) × [200, 400), jumps to (target x, 1000 … 1999) and after 1 s falls onto the target at
// 1000 points a second, where it bursts (missiel_explode) and goes with its marker.
TEST_F(BattleTest, BossMissileDropsOntoAMarkedTarget) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EXPECT_NEAR(EnemyBulletBossMissile::fallSeconds(1999, 200), 1.799f, 1e-5f);
    Node* hatch = Node::create();
    hatch->setPosition(100, 600);
    scene->addChild(hatch);
    EnemyBulletBossMissile* missile = EnemyBulletBossMissile::create(scene, {9, 75}, -20, -20);
    ASSERT_TRUE(missile);
    hatch->addChild(missile);
    step(5);
    EXPECT_EQ(missile->getPosition(), (Vec2{9, 75}));
    missile->startMove(hatch->convertToWorldSpace(missile->getPosition()));
    EXPECT_EQ(missile->getParent(), scene);
    EXPECT_EQ(missile->getLocalZOrder(), 1501);
    EXPECT_EQ(missile->getRotation(), -20);
    EXPECT_NEAR(missile->velocityX, std::sin(-20 * 0.017453292f) * -20, 1e-4f);
    EXPECT_FLOAT_EQ(missile->velocityY, -20);
    step(1);
    EXPECT_NEAR(missile->getPositionY(), 675 - 20, 1e-3f);

    srand48(11);
    int frames = 0;
    while (!missile->dropping && frames++ < 100) step(1);
    ASSERT_TRUE(missile->dropping);
    EXPECT_FLOAT_EQ(missile->getScale(), 2);
    EXPECT_EQ(missile->getRotation(), 0);
    EXPECT_GE(missile->targetX, 100);
    EXPECT_LT(missile->targetX, 380);
    EXPECT_GE(missile->targetY, 200);
    EXPECT_LT(missile->targetY, 400);
    ASSERT_TRUE(missile->marker);
    Armature* marker = missile->marker;
    EXPECT_EQ(marker->getPosition(), (Vec2(static_cast<float>(missile->targetX), static_cast<float>(missile->targetY))));
    EXPECT_TRUE(isChildOf(marker, scene));
    const float startY = missile->getPositionY();
    EXPECT_GE(startY, 1000);
    EXPECT_LT(startY, 2000);
    EXPECT_EQ(missile->getPositionX(), missile->targetX);

    const int fallFrames = 60 + static_cast<int>(std::ceil(EnemyBulletBossMissile::fallSeconds(startY, missile->targetY) * 60));
    missile->retain();
    step(fallFrames - 2);
    EXPECT_TRUE(isChildOf(missile, scene));
    EXPECT_TRUE(childrenOf<missiel_explode>(scene).empty());
    step(4);
    EXPECT_FALSE(isChildOf(missile, scene));
    EXPECT_FALSE(isChildOf(marker, scene));
    auto bursts = childrenOf<missiel_explode>(scene);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), (Vec2(static_cast<float>(missile->targetX), static_cast<float>(missile->targetY))));
    missile->release();
}

// The warning banner (both forms alike): the sound, the player's fire and the buttons held,
// battlePhase 5 for six loops of its 30-frame movement; on the sixth loop battlePhase goes back
// to 0, the level script's next step runs (addEnemy(0)) and the banner removes itself.
class WarningTest : public BattleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WarningTest, EndsAfterSixLoopsWithTheNextStep) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene && scene->mainRole);
    scene->soundOn = true;
    const int stepBefore = scene->waveStep;
    Warning* warning = GetParam() ? Warning::create(scene, true) : Warning::create(scene);
    ASSERT_TRUE(warning);
    EXPECT_EQ(audio_->timesPlayed("sound/warning.mp3"), 1);
    EXPECT_EQ(scene->battlePhase, 5);
    EXPECT_FALSE(scene->mainRole->attackEnabled);
    ASSERT_TRUE(scene->buttonDazhao);
    EXPECT_FALSE(scene->buttonDazhao->isTouchEnabled());
    EXPECT_FALSE(scene->buttonHudun->isTouchEnabled());
    EXPECT_EQ(warning->getPosition(), (Vec2{240, 500}));
    EXPECT_EQ(warning->getLocalZOrder(), 10000);
    warning->retain();
    int frames = 0;
    while (isChildOf(warning, scene) && frames < 400) {
        step(1);
        ++frames;
        if (isChildOf(warning, scene)) {
            ASSERT_EQ(scene->battlePhase, 5) << frames;
            ASSERT_EQ(scene->waveStep, stepBefore) << frames;
            ASSERT_LT(warning->loopCount, Warning::kLoops);
        }
    }
    EXPECT_EQ(frames, 6 * 30);
    EXPECT_EQ(warning->loopCount, Warning::kLoops);
    EXPECT_EQ(scene->battlePhase, 0);
    EXPECT_EQ(scene->waveStep, stepBefore + 1);
    warning->release();
}

INSTANTIATE_TEST_SUITE_P(Forms, WarningTest, ::testing::Values(false, true),
                         [](const auto& form) { return form.param ? std::string("Tutorial") : std::string("Level"); });

// Every listed enemy projectile is in the dump with its kind, position, velocity and rotation.
TEST_F(BattleTest, EnemyProjectilesAppearInTheStateDump) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet8* bullet = EnemyBullet8::create(scene, {100, 700}, 30, -8);
    EnemyBullet15* snake = EnemyBullet15::createWithShadow(scene, {300, 700}, 0, -2);
    EnemyBullet12* bolt = EnemyBullet12::create(scene, {200, 700}, -10, -10);
    ASSERT_TRUE(bullet && snake && bolt);
    // A test before this one in the same process may have cleared the registry.
    DumpValue probe = DumpValue::object();
    DumpRegistry::writeActor(*bullet, probe);
    if (!probe.find("kind")) EnemyProjectileDump::install();
    step(1);

    DumpValue dump = StateDump::capture();
    auto at = [&](const std::string& path) {
        static DumpValue scratch;
        std::string error;
        const DumpValue* v = dump.path(path, scratch, error);
        EXPECT_TRUE(v) << error;
        return v ? *v : DumpValue::string("<missing>");
    };
    EXPECT_EQ(at("battle.lists.enemyBulletList.length").asInt(), 2);
    EXPECT_EQ(at("battle.lists.enemyBulletList.items.0.kind").asString(), "EnemyBullet8");
    EXPECT_NEAR(at("battle.lists.enemyBulletList.items.0.x").asNumber(), bullet->getPositionX(), 1e-3);
    EXPECT_NEAR(at("battle.lists.enemyBulletList.items.0.velocityX").asNumber(), bullet->velocityX, 1e-4);
    EXPECT_NEAR(at("battle.lists.enemyBulletList.items.0.velocityY").asNumber(), bullet->velocityY, 1e-4);
    EXPECT_DOUBLE_EQ(at("battle.lists.enemyBulletList.items.0.rotation").asNumber(), 30);
    EXPECT_EQ(at("battle.lists.enemyBulletList.items.1.kind").asString(), "EnemyBullet15");
    EXPECT_TRUE(at("battle.lists.enemyBulletList.items.1.shadow").asBool());
    EXPECT_DOUBLE_EQ(at("battle.lists.enemyBulletList.items.1.heading").asNumber(), 43);
    EXPECT_EQ(at("battle.lists.enemyLaserBulletList.items.0.kind").asString(), "EnemyBullet12");
    EXPECT_DOUBLE_EQ(at("battle.lists.enemyLaserBulletList.items.0.rotation").asNumber(), -10);
}

} // namespace
