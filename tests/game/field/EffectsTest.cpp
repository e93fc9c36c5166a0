// The shake action and the short-lived effects: where they go, how long they stay, their sounds.
#include "ExpectLogProblems.h"
#include "game/field/BattleFixture.h"

#include "armature/Armature.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "base/RefPtr.h"
#include "base/ReleasePool.h"
#include "cache/AnimationCache.h"
#include "field/EnemyExplode.h"
#include "field/GemExplode.h"
#include "field/NextSpeak.h"
#include "field/Shake.h"
#include "field/bullet_explode.h"
#include "field/bullet_explode1.h"
#include "field/missiel_explode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>

using namespace engine;
using gametest::BattleTest;

namespace {

class EffectsTest : public BattleTest {};

// One shake to run: its length in seconds, the largest offset it may reach, whether it ends at (0,
// 0) instead of where it began, and where the node stands at the start.
struct ShakeCase {
    float duration, strength;
    bool toOrigin;
    Vec2 start;
};

class ShakeTest : public EffectsTest, public ::testing::WithParamInterface<ShakeCase> {};

// Every frame the offset stays within strength × t and it does move; the end puts it back.
TEST_P(ShakeTest, JittersWithinAGrowingBoundAndRestores) {
    const ShakeCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    // A fixed seed makes the jitter the same in each run, so the check that the largest offset
    // passes 30% of the strength cannot fail by chance.
    engine::Random::seedStreams(7);
    Node* node = Node::create();
    node->setPosition(c.start);
    scene->addChild(node);
    node->runAction(Shake::create(c.duration, c.strength, c.toOrigin));
    int frames = int(std::lround(c.duration * 60));
    float largest = 0;
    for (int f = 1; f < frames; ++f) {
        step(1);
        // The bound grows in proportion to time. With strength 15 over 60 frames it is 7.5 at
        // frame 30, and the extra 0.001 absorbs float rounding.
        float bound = c.strength * float(f) / float(frames) + 1e-3f;
        Vec2 offset = node->getPosition() - c.start;
        EXPECT_LE(std::fabs(offset.x), bound) << "frame " << f;
        EXPECT_LE(std::fabs(offset.y), bound) << "frame " << f;
        largest = std::max({largest, std::fabs(offset.x), std::fabs(offset.y)});
    }
    // A strength of 0 has to keep the node perfectly still. Any other must pass 0.3 of its
    // strength at some frame, for example 4.5 of 15, or a shake that does nothing would meet the
    // upper bound too.
    if (c.strength > 0)
        EXPECT_GT(largest, c.strength * 0.3f);
    else
        EXPECT_EQ(largest, 0.0f);
    // The loop stopped one frame short of the end. This last step completes the action, which
    // takes it off the node and leaves the node exactly on its final position, with no rounding
    // left over.
    step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Vec2 expected = c.toOrigin ? Vec2{0, 0} : c.start;
    EXPECT_EQ(node->getPositionX(), expected.x);
    EXPECT_EQ(node->getPositionY(), expected.y);
}

// GoogleTest finds this by argument lookup and uses it to print the parameter when a case fails,
// so it has to stay in the namespace of ShakeCase.
void PrintTo(const ShakeCase& c, std::ostream* os) {
    *os << c.duration << " s, strength " << c.strength << (c.toOrigin ? ", back to the origin" : "");
}

INSTANTIATE_TEST_SUITE_P(Users, ShakeTest,
                         ::testing::Values(ShakeCase{1.0f, 15, false, {240, 600}}, ShakeCase{0.5f, 5, false, {100, 50}},
                                           ShakeCase{0.5f, 3, true, {0, 0}}, ShakeCase{0.5f, 0, false, {30, 40}}),
                         [](const auto& p) {
                             // Names must be unique and made of letters, digits and underscores,
                             // so the strength is cut to an integer. The cases become Strength15,
                             // Strength5, Strength3ToOrigin and Strength0.
                             return "Strength" + std::to_string(int(p.param.strength)) + (p.param.toOrigin ? "ToOrigin" : "");
                         });

// Needs no battle: the action is started and updated by hand on a lone node, with a strength of 8
// across and 2 up and down.
TEST(ShakeAction, StartsStillAndDrawsTwoFreshNumbersAStep) {
    RefPtr<Node> node(Node::create());
    node->setPosition(10, 20);
    Shake* shake = Shake::createWithStrength(1, 8, 2, false);
    shake->startWithTarget(node.get());
    EXPECT_EQ(shake->startX, 10);
    EXPECT_EQ(shake->startY, 20);
    // At time 0 the offset is scaled by 0, so the node stays put whatever numbers are drawn.
    shake->update(0);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getPositionY(), 20);
    // The jitter is cosmetic: it draws from the cosmetic stream and leaves the game stream alone.
    engine::Random::seedStreams(3);
    // Reads in advance the two numbers the shake will draw, x before y, and divides by 2^31 to
    // bring them into 0 to 1. The stream is then seeded again so the shake meets the same pair.
    double r1 = double(engine::Random::cosmetic()) / 2147483648.0, r2 = double(engine::Random::cosmetic()) / 2147483648.0;
    engine::Random::seedStreams(3);
    const long gameDraw = lrand48();
    // Rewinds the game stream after gameDraw was taken from it. If the shake drew from that
    // stream, the next lrand48() would no longer return gameDraw.
    srand48(3);
    shake->update(0.5f);
    // r1 * 16 - 8 spreads the draw over -8 to 8, and half of the time halves it. A draw of 0.75
    // gives an offset of 4 * 0.5 = 2, so x would be 12.
    EXPECT_NEAR(node->getPositionX(), 10 + (r1 * 16 - 8) * 0.5, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20 + (r2 * 4 - 2) * 0.5, 1e-4);
    EXPECT_EQ(lrand48(), gameDraw);
    shake->stop();
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getPositionY(), 20);
    // The shake cannot be copied or reversed, so it must not be placed inside an action that needs
    // either.
    EXPECT_EQ(shake->clone(), nullptr);
    EXPECT_EQ(shake->reverse(), nullptr);
    engine::ReleasePool::shared().drain(); // no frame runs here to free what was created
}

// The armature effects stay exactly until their movement completes.
struct LifetimeCase {
    const char* name;
    int z;
    // Builds the effect at (200, 300) and has it on the scene when it returns, or returns null.
    // Some effects attach themselves on creation and others are added here by the case.
    std::function<Armature*(MainScene*)> make;
};

class ArmatureLifetimeTest : public EffectsTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(ArmatureLifetimeTest, LeavesTheSceneWhenItsMovementCompletes) {
    const LifetimeCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    // The reference keeps the effect alive after it has left the scene, so its parent can still be
    // read at the end.
    RefPtr<Armature> effect(c.make(scene));
    ASSERT_TRUE(effect);
    ASSERT_TRUE(isChildOf(effect.get(), scene));
    EXPECT_EQ(effect->getLocalZOrder(), c.z);
    EXPECT_EQ(effect->getPositionX(), 200);
    EXPECT_EQ(effect->getPositionY(), 300);
    ArmatureAnimation* animation = effect->getAnimation();
    ASSERT_TRUE(animation->isPlaying());
    // The length is read from the loaded animation data, so the test follows the art and holds no
    // frame count of its own. A looping movement would never complete, hence the check that
    // follows.
    const MovementData& movement = animation->getAnimationData().movements.at(size_t(animation->getCurrentMovementIndex()));
    ASSERT_FALSE(movement.loop);
    int length = movement.frames;
    ASSERT_GT(length, 1);
    // One frame short of the end the effect must still be there. For a movement of 12 frames that
    // is after the 11th, and the 12th removes it.
    step(length - 1);
    EXPECT_TRUE(isChildOf(effect.get(), scene));
    step(1);
    EXPECT_FALSE(isChildOf(effect.get(), scene));
    EXPECT_EQ(effect->getParent(), nullptr);
}

void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Effects, ArmatureLifetimeTest,
                         ::testing::Values(LifetimeCase{"bulletExplode", 7999,
                                                        [](MainScene* s) -> Armature* {
                                                            auto* e = bullet_explode::create({200, 300});
                                                            if (e) s->addChild(e, 7999);
                                                            return e;
                                                        }},
                                           LifetimeCase{"missileExplode", 10,
                                                        [](MainScene* s) -> Armature* {
                                                            return missiel_explode::create(s, {200, 300});
                                                        }},
                                           LifetimeCase{"enemyExplode", 1502,
                                                        [](MainScene* s) -> Armature* {
                                                            auto* e = EnemyExplode::create({200, 300}, 0);
                                                            if (e) s->addChild(e, 1502);
                                                            return e;
                                                        }},
                                           LifetimeCase{"gemExplode", 10000,
                                                        [](MainScene* s) -> Armature* {
                                                            return GemExplode::create(s, {200, 300});
                                                        }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EffectsTest, MissileBurstIsThreeTimesTheSparkAndTestsItsAreaOnceAtCreation) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    missiel_explode* burst = missiel_explode::create(scene, {240, 400});
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->getScale(), 3.0f);
    // The box is kept from creation. Its size is the content size times the scale of 3, which
    // shows that the scale was applied before the box was taken.
    Rect box = burst->hitBox;
    EXPECT_FLOAT_EQ(box.size.width, burst->getContentSize().width * 3);
    EXPECT_FLOAT_EQ(box.size.height, burst->getContentSize().height * 3);
    EXPECT_GT(box.size.width, 0);
    EXPECT_TRUE(box.containsPoint({240, 400}));
}

struct SoundCase {
    bool sound;
    int kind;
    std::vector<std::string> effects; ///< "NPC" stands for any of the six regular death sounds
};

class EnemyExplodeSoundTest : public EffectsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(EnemyExplodeSoundTest, PlaysTheKindsSoundOnlyWithSound) {
    const SoundCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    settings().setBool("sound", c.sound);
    // Which sound plays is cosmetic: it never moves the game stream (muting changes no battle).
    engine::Random::seedStreams(11);
    // Takes the draw that create() will make, turned into 1 to 6 the same way, and seeds again
    // below so both see the same number. A draw of 4 would stand for sound/NPCDead_04.mp3.
    long draw = engine::Random::cosmetic() % 6 + 1;
    const long gameDraw = lrand48();
    engine::Random::seedStreams(11);
    EnemyExplode* e = EnemyExplode::create({100, 100}, c.kind);
    EXPECT_EQ(lrand48(), gameDraw);
    ASSERT_TRUE(e);
    scene->addChild(e, 1502);
    std::vector<std::string> expected;
    for (const std::string& name : c.effects) {
        expected.push_back(name == "NPC" ? "sound/NPCDead_0" + std::to_string(draw) + ".mp3" : name);
    }
    // Compared as a list, so the order counts too: the death sound comes before the explosion. No
    // frame may be stepped between create() and this line, as the list covers the current frame.
    EXPECT_EQ(AudioEngine::shared().effectsThisFrame(), expected);
    EXPECT_TRUE(isChildOf(e, scene));
}

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << "kind " << c.kind << (c.sound ? ", sound on" : ", sound off");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyExplodeSoundTest,
                         ::testing::Values(SoundCase{true, 0, {"NPC", "sound/explode.mp3"}},
                                           SoundCase{true, 1, {"sound/smallBossDead_01.mp3", "sound/explode.mp3"}},
                                           SoundCase{true, 2, {"sound/explode.mp3"}}, SoundCase{false, 0, {}},
                                           SoundCase{false, 1, {}}),
                         [](const auto& p) {
                             // The sound setting has to be part of the name, because kinds 0 and 1
                             // each appear twice, once with sound and once without.
                             return "Kind" + std::to_string(p.param.kind) + (p.param.sound ? "SoundOn" : "SoundOff");
                         });

TEST_F(EffectsTest, ParticleBurstGoesAfterOneSecond) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    RefPtr<bullet_explode1> burst(bullet_explode1::create({120, 200}, "particle/baozhaSmall.plist"));
    ASSERT_TRUE(burst);
    scene->addChild(burst.get(), 20);
    EXPECT_EQ(burst->getPositionX(), 120);
    EXPECT_EQ(burst->getPositionY(), 200);
    step(5);
    EXPECT_GT(burst->getParticleCount(), 0);
    // 5 + 54 makes 59 frames, the last on which the burst may still be seen. The next step
    // completes the second.
    step(54);
    EXPECT_TRUE(isChildOf(burst.get(), scene));
    step(1);
    EXPECT_FALSE(isChildOf(burst.get(), scene));
    // Has to be in scope before the call that follows, which is meant to log one problem for the
    // missing particle file and return null.
    ExpectLogProblems missing(1);
    EXPECT_EQ(bullet_explode1::create({0, 0}, "particle/none.plist"), nullptr);
}

TEST_F(EffectsTest, DialogueArrowSitsAboveTheHudPlayingItsAnimation) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    NextSpeak* arrow = NextSpeak::create(scene, {400, 150});
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(isChildOf(arrow, scene));
    EXPECT_EQ(arrow->getLocalZOrder(), 10004);
    EXPECT_EQ(arrow->getPositionX(), 400);
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 1u);
    step(1);
    Animation* animation = AnimationCache::shared().getAnimation("nextSpeakAnimation");
    ASSERT_TRUE(animation);
    EXPECT_EQ(arrow->getSpriteFrame(), animation->getFrames()[0]);
    // Turns the delay of one animation frame into steps at 60 a second. A delay of 0.1 s would
    // give 6, after which the second picture must show.
    int second = int(std::lround(animation->getDelayPerUnit() * 60));
    step(second);
    EXPECT_EQ(arrow->getSpriteFrame(), animation->getFrames()[1]);
    // Ten seconds on, the arrow is still there. Unlike the bursts above it does not remove itself,
    // so whoever creates it has to take it away.
    step(600);
    EXPECT_TRUE(isChildOf(arrow, scene));
}

} // namespace
