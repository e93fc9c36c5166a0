// The two random streams: what only shows (particles, jitter) draws from the cosmetic stream and
// never moves the game stream that the battle's logic and its replays depend on.
#include "engine/EngineHarness.h"

#include "base/Random.h"
#include "scene/ParticleSystem.h"

#include <cstdlib>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

/// The first `count` numbers of lrand48 after srand48(seed): the game stream as it always was.
std::vector<long> gameStreamOf(long seed, int count) {
    srand48(seed);
    std::vector<long> out;
    for (int i = 0; i < count; ++i) out.push_back(lrand48());
    return out;
}

std::vector<long> draw(long (*stream)(), int count) {
    std::vector<long> out;
    for (int i = 0; i < count; ++i) out.push_back(stream());
    return out;
}

TEST(RandomTest, CosmeticDrawsBetweenGameDrawsLeaveTheGameSequenceAsItWas) {
    for (long seed : {0L, 1L, 42L, 1767225600L, -5L}) {
        const std::vector<long> expected = gameStreamOf(seed, 20);
        EXPECT_EQ(Random::seedRandom(seed), seed);
        std::vector<long> got;
        for (int i = 0; i < 20; ++i) {
            for (int k = 0; k < i * 7; ++k) Random::cosmetic();
            got.push_back(Random::next());
        }
        EXPECT_EQ(got, expected) << "seed " << seed;
    }
}

TEST(RandomTest, CosmeticStreamRepeatsFromItsSeedAndIsNotTheGameStream) {
    Random::seedRandom(42);
    const std::vector<long> first = draw(&Random::cosmetic, 50);
    Random::seedStreams(42);
    EXPECT_EQ(draw(&Random::cosmetic, 50), first);
    Random::seedStreams(43);
    EXPECT_NE(draw(&Random::cosmetic, 50), first);
    EXPECT_NE(first, gameStreamOf(42, 50));
    for (long n : first) {
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 1L << 31);
    }
}

TEST(RandomTest, ForcedSeedSeedsBothStreams) {
    const std::vector<long> expected = gameStreamOf(9, 5);
    Random::forceSeed(9);
    EXPECT_EQ(Random::seedRandom(1234), 9);
    const std::vector<long> cosmetic = draw(&Random::cosmetic, 5);
    EXPECT_EQ(draw(&Random::next, 5), expected);
    Random::forceSeed(std::nullopt);
    Random::seedStreams(9);
    EXPECT_EQ(draw(&Random::cosmetic, 5), cosmetic);
}

TEST_F(EngineTest, ParticlesDrawFromTheCosmeticStreamOnly) {
    Scene* scene = startScene();
    ParticleSystem::Definition d;
    d.maxParticles = 200;
    d.life = 0.5f;
    d.lifeVariance = 0.2f;
    d.speed = 100;
    d.speedVariance = 50;
    d.angleVariance = 180;
    d.positionVariance = {10, 10};
    const std::vector<long> expected = gameStreamOf(77, 10);
    Random::seedRandom(77);
    const long firstCosmetic = draw(&Random::cosmetic, 1)[0];
    Random::seedRandom(77);
    auto* burst = ParticleSystem::createWithDefinition(d);
    scene->addChild(burst);
    step(30);
    ASSERT_GT(burst->getParticleCount(), 0);
    EXPECT_NE(Random::cosmetic(), firstCosmetic); // the burst did draw, from the cosmetic stream
    EXPECT_EQ(draw(&Random::next, 10), expected);
}

} // namespace
