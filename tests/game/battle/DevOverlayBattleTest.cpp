// The developer overlay over a battle: a scripted battle played with the panel and the
// rectangles drawn every frame ends in the same state as one played without them; F5 holds the
// battle and F6 lets exactly one frame run; the rectangles it outlines are the collision tests'
// own, on the screen; a script that waits for frames while the overlay pauses is told so.
#include "game/field/BattleFixture.h"

#include "automation/ScriptRunner.h"
#include "automation/StateDump.h"
#include "battle/BattleOverlaySource.h"
#include "battle/CollisionShapes.h"
#include "enemies/Enemy_AnimalArmature.h"
#include "enemies/projectiles/EnemyBullet.h"
#include "player/MainRoleBullet.h"
#include "player/MainRole_Armature.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using gametest::BattleTest;

namespace {

// Draws nothing; counts the rectangles filled.
class CountingRenderer : public Renderer {
public:
    // Adds to a running total over all frames drawn with this renderer, so two battles can be
    // compared by the rectangles they filled.
    void fillRect(const Size&, const AffineTransform&, Color4B) override { ++fills; }
    long long fills = 0;
};

class DevOverlayBattleTest : public BattleTest {
protected:
    // The source is installed after the base set-up. The tests below read rectangles and counts
    // through it, and it is what ties the overlay to the battle.
    void SetUp() override {
        BattleTest::SetUp();
        BattleOverlaySource::install();
    }
    // Sends the press and the release together, so no key is still held when the next frame runs.
    static void press(KeyCode code) {
        Director::instance().keyPressed(code);
        Director::instance().keyReleased(code);
    }
    static DevOverlay& overlay() { return Director::instance().getDevOverlay(); }
    /// The state dump without the overlay's own section, as JSON.
    static std::string gameState() {
        DumpValue dump = StateDump::capture();
        // The overlay's section holds its own switches, which differ between a battle with the
        // panel and one without. Blanking it leaves only what the game itself decides, so two
        // dumps can be compared as text.
        dump.set("overlay", DumpValue());
        return dump.toJson();
    }
    // What one battle leaves to compare: its final state, the rectangles filled in total, and the
    // highest number of enemies and of collision rectangles seen in a single frame.
    struct Played {
        std::string state;
        long long fills = 0;
        size_t mostEnemies = 0, mostRects = 0;
    };
    /// Level 1 with its script from the opening dialogue, seed 5, for `frames` frames, each one
    /// drawn; with the overlay's panel and rectangles shown when `shown`.
    Played play(bool shown, int frames) {
        // The seed is fixed before the scene is built, so both battles draw the same random
        // numbers from their very first frame.
        Random::forceSeed(5);
        registerMenuPasses();
        LoadingScene::registerPass(battleLoadingPass(1), false);
        settings().setInt("selectPassIndex", 1);
        settings().setInt("bearIndex", 1);
        Director::instance().runWithScene(MainScene::scene());
        MainScene* scene = mainS.get();
        EXPECT_TRUE(scene);
        if (!scene) return {};
        // Keeps the character from dying, which could end the battle before all the frames have
        // been played.
        scene->scriptInvincible = true;
        if (shown) {
            press(KeyCode::F3);
            press(KeyCode::F4);
        }
        Played out;
        CountingRenderer renderer;
        for (int i = 0; i < frames; ++i) {
            Director::instance().mainLoop();
            // Runs once, on the second frame. speakTicks is zeroed before each call so that every
            // page can close at once, and the limit of 20 stops the loop if the dialogue never
            // goes away.
            if (i == 1) {
                // The opening dialogue closes page by page, as taps close it.
                for (int page = 0; page < 20 && scene->dialogueLayer; ++page) {
                    scene->speakTicks = 0;
                    scene->speakFinishCallback();
                }
            }
            Director::instance().render(renderer);
            out.mostEnemies = std::max(out.mostEnemies, scene->enemyList.size());
            std::vector<DevOverlaySource::RectGroup> groups;
            // Asked in both battles, shown or not, so a side effect of the query itself would not
            // show up as a difference between them.
            if (overlay().source()) overlay().source()->collisionRects(groups);
            size_t rects = 0;
            for (const auto& group : groups) rects += group.rects.size();
            out.mostRects = std::max(out.mostRects, rects);
        }
        EXPECT_EQ(overlay().isStatsShown(), shown);
        EXPECT_EQ(overlay().isRectsShown(), shown);
        out.state = gameState();
        out.fills = renderer.fills;
        return out;
    }
};

TEST_F(DevOverlayBattleTest, ABattleDrawnWithTheOverlayEndsInTheStateOfOneWithout) {
    constexpr int kFrames = 900;
    Played with = play(true, kFrames);
    // The fixture is torn down and set up by hand so that the second battle starts as fresh as the
    // first. Anything carried over would make the final states differ for reasons unrelated to the
    // overlay.
    TearDown();
    SetUp();
    Played without = play(false, kFrames);
    ASSERT_GT(with.mostEnemies, 0u) << "the level's first waves are on the field";
    EXPECT_GT(with.mostRects, with.mostEnemies);
    // Asks for more than 900 extra rectangles over 900 frames, so on average more than one a frame
    // comes from the overlay.
    EXPECT_GT(with.fills, without.fills + kFrames) << "the overlay was drawn every frame";
    EXPECT_EQ(with.state, without.state);
}

TEST_F(DevOverlayBattleTest, F5HoldsTheBattleAndF6RunsExactlyOneFrame) {
    MainScene* scene = battle(1);
    ASSERT_TRUE(scene && scene->mainRole);
    Vec2 at{240, 500};
    scene->spawnEnemy("Enemy_AnimalArmature3", &at);
    step(30);
    // Something has to be in flight, or a single frame might change too little for the held and
    // the stepped state to differ.
    ASSERT_FALSE(scene->roleBulletList.empty());
    press(KeyCode::F5);
    const std::string held = gameState();
    const uint64_t frame = Director::instance().getFrameCount();
    step(40);
    EXPECT_EQ(gameState(), held) << "nothing moves while held";

    press(KeyCode::F6);
    step(10);
    // Ten loops are run but the count rises by one: a press of F6 is used up by a single frame,
    // and held loops do not count as frames.
    EXPECT_EQ(Director::instance().getFrameCount(), frame + 1);
    const std::string stepped = gameState();
    EXPECT_NE(stepped, held) << "the bullets moved one frame";
    step(10);
    EXPECT_EQ(gameState(), stepped);

    press(KeyCode::F5);
    step(3);
    // One frame from F6 and three after the battle resumes make frame + 4.
    EXPECT_EQ(Director::instance().getFrameCount(), frame + 4);
    DumpValue dump = StateDump::capture();
    const DumpValue* paused = dump.find("overlay")->find("paused");
    ASSERT_TRUE(paused);
    EXPECT_FALSE(paused->asBool());
}

TEST_F(DevOverlayBattleTest, TheOutlinedRectanglesAreTheCollisionTestsOwnOnTheScreen) {
    MainScene* scene = battle(1);
    ASSERT_TRUE(scene && scene->mainRole);
    Vec2 at{240, 500};
    auto* enemy = dynamic_cast<Enemy_AnimalArmature*>(scene->spawnEnemy("Enemy_AnimalArmature3", &at));
    ASSERT_TRUE(enemy);
    EnemyBullet* bullet = EnemyBullet::create(scene, {100, 600}, 0, 0, "ju.png");
    ASSERT_TRUE(bullet);
    step(1);

    // Returns an empty list after reporting a missing name, so the caller's comparison can still
    // run without a crash.
    auto group = [](const std::vector<DevOverlaySource::RectGroup>& groups, const std::string& name) {
        for (const auto& g : groups) {
            if (g.name == name) return g.rects;
        }
        ADD_FAILURE() << "no group " << name;
        return std::vector<Rect>{};
    };
    // Compares rectangle by rectangle, so number and order must match too. Each edge of `b` is
    // moved by `shift` first and may then be off by less than 0.001.
    auto same = [](const std::vector<Rect>& a, const std::vector<Rect>& b, Vec2 shift) {
        if (a.size() != b.size()) return false;
        auto near = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
        for (size_t n = 0; n < a.size(); ++n) {
            const Rect& r = a[n];
            const Rect want(b[n].origin + shift, b[n].size);
            if (!near(r.getMinX(), want.getMinX()) || !near(r.getMinY(), want.getMinY()) || !near(r.getMaxX(), want.getMaxX()) ||
                !near(r.getMaxY(), want.getMaxY()))
                return false;
        }
        return true;
    };
    // The battle layer moved, as a shake moves it: the overlay draws on the screen.
    const Vec2 shift{7, -12};
    scene->setPosition(scene->getPosition() + shift);
    std::vector<DevOverlaySource::RectGroup> groups;
    overlay().source()->collisionRects(groups);
    const std::vector<Rect> hitBox = CollisionShapes(*scene->mainRole, scene->roleRects).rects();
    ASSERT_FALSE(hitBox.empty());
    EXPECT_TRUE(same(group(groups, "hit box"), hitBox, shift));
    EXPECT_TRUE(same(group(groups, "character box"), {scene->mainRole->getMyBoundingBox()}, shift));
    const std::vector<Rect> outline = CollisionShapes(*enemy, enemy->getBoundingRect()).rects();
    ASSERT_FALSE(outline.empty());
    EXPECT_TRUE(same(group(groups, "enemyList"), outline, shift));
    EXPECT_TRUE(same(group(groups, "enemyBulletList"), {bullet->getMyBoundingBox()}, shift));
    EXPECT_EQ(group(groups, "roleBulletList").size(), scene->roleBulletList.size());

    std::vector<DevOverlaySource::Count> counts;
    overlay().source()->countActors(counts);
    // The counts are read by position below, so both their number and their order matter to this
    // test.
    ASSERT_EQ(counts.size(), 10u);
    EXPECT_EQ(counts[0].name, "enemyList");
    EXPECT_EQ(counts[0].value, 1);
    EXPECT_EQ(counts[1].value, 1) << "the one enemy bullet";
}

TEST_F(DevOverlayBattleTest, AScriptThatWaitsWhileTheOverlayPausesIsABadScript) {
    struct Case {
        const char* script;
        ScriptRunner::Verdict verdict;
        const char* message;
    };
    const Case cases[] = {
        {"wait 3\nkey f5\nkey f6\nwait 1\nexpect frame == 5\nkey f6\nkey f6\nwait 2\nexpect frame == 7\n"
         "expect overlay.paused == true\nkey f5\nwait 1\nexpect frame == 8\n",
         ScriptRunner::Verdict::Passed, ""},
        {"key f5\nkey f3\nexpect overlay.stats == true\nwait 2\n", ScriptRunner::Verdict::BadScript,
         "s.zqs:4: wait 2: waits for frames while the developer overlay pauses the logic (key f6 lets one frame run, key f5 "
         "resumes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Director::instance().reset();
        Director::instance().runWithScene(Scene::create());
        step(1);
        ScriptRunner runner;
        std::string error, message;
        ASSERT_TRUE(runner.loadText("s.zqs", c.script, error)) << error;
        runner.setMessageSink([&](const std::string& m) { message = m; });
        // The script advances from the Director's frame hook, so each step below gives it one
        // turn.
        Director::instance().setFrameHook([&] { runner.onFrame(); });
        // Stops when the script ends the Director, or after 100 steps, so a script that gets stuck
        // fails on its verdict instead of hanging.
        for (int i = 0; i < 100 && !Director::instance().hasEnded(); ++i) step(1);
        EXPECT_EQ(runner.verdict(), c.verdict);
        EXPECT_EQ(message, c.message);
    }
}

} // namespace
