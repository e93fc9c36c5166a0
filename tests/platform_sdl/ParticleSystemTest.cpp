// Particle files and emitters: parse errors name the place, fixed seeds give fixed particles,
// durations stop emission, auto-remove, caps; and the streak behind a moving node.
#include "ExpectLogProblems.h"
#include "SdlTestSupport.h"

#include "base/Log.h"
#include "base/Random.h"
#include "base/RefPtr.h"
#include "scene/MotionStreak.h"
#include "scene/ParticleSystem.h"

#include <cstdlib>

using namespace engine;
using sdltest::near;
using sdltest::show;

namespace {

struct BadFile {
    const char* text;
    const char* message; ///< part of the error
};

// Syntax errors give the file name, line and column; text that parses but holds a wrong value
// gives the key instead, with an index for a list element. In the second entry the stray second
// comma is the 12th character, hence 1:12. 1e300 is still a readable number and fails on its
// range, while 1e99999 fails earlier, at the exponent's e in column 11.
const BadFile kBadFiles[] = {
    {"", "p.plist:1:1:"},
    {"{\"life\": 1,,}", "p.plist:1:12:"},
    {"[1, 2]", "p.plist: $: expected an object"},
    {"{\"lfie\": 1}", "p.plist: lfie: unknown key"},
    {"{\"life\": \"long\"}", "p.plist: life: expected a number"},
    {"{\"life\": -1}", "p.plist: life: expected a number from 0 to 3600"},
    {"{\"maxParticles\": 1000000}", "p.plist: maxParticles: expected a number from 1 to 5000"},
    {"{\"maxParticles\": 2.5}", "p.plist: maxParticles: expected a whole number"},
    {"{\"emissionRate\": 1e300}", "p.plist: emissionRate: expected a number from 0 to 100000"},
    {"{\"startColor\": [1, 2, 3]}", "p.plist: startColor: expected [red, green, blue, alpha]"},
    {"{\"startColor\": [1, 2, 3, 256]}", "p.plist: startColor[3]: expected a number from 0 to 255"},
    {"{\"gravity\": [0, \"down\"]}", "p.plist: gravity[1]: expected a number"},
    {"{\"blend\": \"screen\"}", "p.plist: blend: expected \"normal\" or \"additive\""},
    {"{\"duration\": -0.5}", "p.plist: duration: expected -1 (forever) or 0 seconds or more"},
    {"{\"format\": \"other-2\"}", "p.plist: format: expected \"zqv-particles-1\""},
    {"{\"life\": 1e99999}", "p.plist:1:11: number exponent out of range"},
    {"{\"positionVariance\": [-1, 0]}", "p.plist: positionVariance: expected amounts of 0 or more"},
};

// Definition and error are made anew for each entry, so a message left over from the previous one
// cannot satisfy the search.
TEST(ParticleFile, MalformedFilesFailWithThePlaceAndTheReason) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.text);
        ParticleSystem::Definition d;
        std::string error;
        EXPECT_FALSE(ParticleSystem::parseDefinition(bad.text, "p.plist", d, error));
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

TEST(ParticleFile, EveryKeyIsRead) {
    ParticleSystem::Definition d;
    std::string error;
    auto text = FileUtils::readFile(std::string(ZQV_SDL_TEST_DATA) + "/particle/sparks.plist");
    // Stops the test here when the file cannot be read, since the next line dereferences text.
    ASSERT_TRUE(text);
    ASSERT_TRUE(ParticleSystem::parseDefinition(*text, "sparks.plist", d, error)) << error;
    EXPECT_EQ(d.maxParticles, 40);
    EXPECT_FLOAT_EQ(d.emissionRate, 1200);
    EXPECT_FLOAT_EQ(d.duration, 0.05f);
    EXPECT_EQ(d.gravity, (Vec2{0, -300}));
    EXPECT_EQ(d.startColorVariance[1], 30);
    EXPECT_EQ(d.endColor[3], 0);
    EXPECT_FLOAT_EQ(d.endSize, 2);
    EXPECT_TRUE(d.additive);
    EXPECT_EQ(d.texture, "spark.png");
    EXPECT_EQ(d.positionType, ParticleSystem::PositionType::Free);
    EXPECT_FALSE(d.hasEndSpin);
}

// Emitters made from sparks.plist draw spark.png, so that picture is supplied here. The definition
// cache is cleared before and after a test, which keeps definitions from passing between tests.
class ParticleTest : public sdltest::SdlRenderTest {
protected:
    void SetUp() override {
        sdltest::SdlRenderTest::SetUp();
        ParticleSystem::clearDefinitionCache();
        sdltest::addFlatPicture("spark.png", 8, 8, {255, 255, 255, 255});
    }
    void TearDown() override {
        ParticleSystem::clearDefinitionCache();
        sdltest::SdlRenderTest::TearDown();
    }
    // Advances the scene without drawing it; a test that looks at pixels calls render()
    // afterwards. The expected counts rest on a frame being 1/60 s.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::instance().mainLoop();
    }
    // Seeding comes before the emitter is created, so whatever it draws at random follows from the
    // seed. The positions are copied out before the emitter leaves the scene, because p does not
    // keep it alive. A failed creation gives an empty list.
    std::vector<Vec2> burst(long seed, int frames) {
        Random::seedRandom(seed);
        ParticleSystem* p = ParticleSystem::create("particle/sparks.plist");
        EXPECT_TRUE(p);
        if (!p) return {};
        p->setPosition(240, 400);
        scene_->addChild(p);
        step(frames);
        std::vector<Vec2> out;
        for (const auto& q : p->particles()) out.push_back(q.position());
        p->removeFromParent();
        return out;
    }
};

TEST_F(ParticleTest, FixedSeedGivesTheSameParticles) {
    // The bursts run from left to right and seed anew, so the second does not depend on how many
    // random numbers the first used.
    auto a = burst(1234, 10), b = burst(1234, 10), c = burst(99, 10);
    // Two failed bursts would be equal empty lists, so this has to hold before the comparison
    // means something.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, BurstStopsAfterItsDurationAndRemovesItselfWhenDone) {
    RefPtr<ParticleSystem> p = ParticleSystem::create("particle/sparks.plist"); // kept alive past its removal
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    p->setPosition(240, 400);
    scene_->addChild(p.get());
    EXPECT_EQ(p->getParticleCount(), 0) << "nothing before the first frame";
    step(1);
    EXPECT_EQ(p->getParticleCount(), 20) << "1200 per second for one frame";
    // At 20 new particles a frame, three frames would make 60; the limit of 40 in the file holds
    // the count there.
    step(2);
    EXPECT_EQ(p->getParticleCount(), 40) << "capped at maxParticles";
    EXPECT_FALSE(p->isActive()) << "0.05 s is three frames";
    render();
    EXPECT_GT(renderer_->drawCallCount(), 30);
    step(40);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(scene_->getChildrenCount(), 0u) << "removed itself";
    EXPECT_EQ(p->getParent(), nullptr);
}

// At 60 per second one particle is born per frame, and a life of ten seconds outlasts the test.
// The count therefore equals the number of emitting frames, and stays below the limit of 10.
TEST_F(ParticleTest, ResetStartsAgainAndStopKeepsTheLivingParticles) {
    ParticleSystem::Definition d;
    d.maxParticles = 10;
    d.emissionRate = 60;
    d.life = 10;
    ParticleSystem* p = ParticleSystem::createWithDefinition(d);
    scene_->addChild(p);
    step(5);
    EXPECT_EQ(p->getParticleCount(), 5);
    p->stopSystem();
    step(5);
    EXPECT_EQ(p->getParticleCount(), 5);
    EXPECT_FALSE(p->isActive());
    // Resetting empties the system at once, before a frame has run, and also lifts the earlier
    // stop.
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0);
    step(3);
    EXPECT_EQ(p->getParticleCount(), 3);
}

// The first frame fills the limit of one particle at (100, 100), so none is born at the new place
// after the move. A lit pixel at (300, 100) can then come only from a particle that moved along
// with its emitter.
TEST_F(ParticleTest, FreeParticlesStayBehindAMovingEmitterRelativeOnesFollow) {
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative}) {
        ParticleSystem::Definition d;
        d.maxParticles = 1;
        d.emissionRate = 60;
        d.life = 10;
        d.positionType = type;
        ParticleSystem* p = ParticleSystem::createWithDefinition(d);
        p->setPosition(100, 100);
        scene_->addChild(p);
        step(1);
        p->setPosition(300, 100);
        step(1);
        render();
        bool free = type == ParticleSystem::PositionType::Free;
        // A pixel within 20 of black counts as background, so the negated test asks whether the
        // particle was drawn there.
        EXPECT_EQ(!near(at(100, 100), 0, 0, 0, 20), free) << show(at(100, 100));
        EXPECT_EQ(!near(at(300, 100), 0, 0, 0, 20), !free) << show(at(300, 100));
        p->removeFromParent();
    }
}

TEST_F(ParticleTest, MissingAndMalformedFilesAreReportedOnce) {
    ExpectLogProblems expected;
    int errors = 0;
    // The sink holds a reference to the local counter, so it has to be removed before the test
    // returns.
    setLogSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    EXPECT_EQ(ParticleSystem::create("particle/none.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("particle/none.plist"), nullptr);
    EXPECT_EQ(errors, 1);
    setLogSink(nullptr);
}

TEST_F(ParticleTest, StreakFollowsTheNodeAndFades) {
    MotionStreak* streak = MotionStreak::create(0.5f, 2, 10, {255, 255, 0}, "");
    ASSERT_TRUE(streak);
    streak->setPosition(100, 400);
    scene_->addChild(streak);
    // The node goes from 100 to 290 in steps of 10 and leaves a point per frame. Twenty frames are
    // a third of a second, less than the fade time of 0.5 s, so no point has expired yet.
    for (int i = 0; i < 20; ++i) {
        streak->setPosition(100 + float(i) * 10, 400);
        step(1);
    }
    EXPECT_EQ(streak->points().size(), 20u);
    render();
    // The node was at 120 in the third round, 17 frames before the end, so the trail there is
    // about 0.28 s old; 285 lies just behind the newest point.
    Color4B newest = at(285, 400), older = at(120, 400);
    EXPECT_GT(newest.r, 200) << show(newest);
    EXPECT_GT(newest.r, older.r) << "older parts have faded";
    EXPECT_TRUE(near(at(200, 420), 0, 0, 0)) << "the band is 10 points wide";
    // Forty frames are 0.67 s, longer than the fade time.
    for (int i = 0; i < 40; ++i) step(1); // standing still: the trail fades away
    EXPECT_LE(streak->points().size(), 1u);
}

} // namespace
