// One battle frame of each character at its heaviest: fire level 9, in rage, after 10 s (600
// frames) of firing, with no enemies. The measured frame is the whole engine step of the running
// battle scene: the fire pattern's timers, every bullet's flight, beams, side shots, homing
// bullets and their trails, the background and the HUD. Args: 1 ML, 2 PY, 3 KV, 4 DRN.
// Instruction counts per frame under callgrind (Callgrind_BattleFrame steps exactly 100 measured
// frames; divide what is collected by 100):
//   valgrind --tool=callgrind --toggle-collect='*measuredBattleFrame*' zqv_bench --benchmark_filter='Callgrind_BattleFrame/3'
#include "BenchKeep.h"
#include "app/GameFlags.h"
#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "enemies/EnemyRoster.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "field/bullet_explode.h"
#include "files/FileUtils.h"
#include "player/MainRoleBullet.h"
#include "player/MainRoleBullet16.h"
#include "player/MainRole_Armature.h"
#include "settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kFiringFrames = 600;

/// A settings store in a fresh directory, removed again at the end.
class ScratchSettings {
public:
    ScratchSettings() {
        char pattern[] = "/tmp/zqv-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        SettingsStore::shared().close();
        SettingsStore::shared().open(dir_);
    }
    ~ScratchSettings() {
        SettingsStore::shared().close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
};

const char* const kNames[] = {"", "ML", "PY", "KV", "DRN"};

// Separate functions (see BenchKeep.h) so callgrind can collect the measured frames only.
ZQV_BENCH_KEEP void warmBattleFrame() {
    Director::instance().mainLoop();
}
ZQV_BENCH_KEEP void measuredBattleFrame() {
    Director::instance().mainLoop();
}

/// A fresh engine with the menus' resources and level `level`'s registered, silent, seeded.
void prepareBattle(int level) {
    Director::instance().reset();
    FileUtils::shared().setAssetsRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string());
    AudioEngine::shared().setBackend(nullptr);
    Random::forceSeed(20261223);
    static bool menusLoaded = false;
    if (!menusLoaded) {
        preloadMenuPasses();
        menusLoaded = true;
    }
    LoadingScene::registerPass(battleLoadingPass(level), false);
}

/// A level-`level` battle of ML with no level script (silent, seeded, one frame run); null when
/// it cannot be made.
MainScene* scriptlessBattle(int level) {
    prepareBattle(level);
    SettingsStore& settings = SettingsStore::shared();
    settings.setBool("isInit", true);
    settings.setBool("sound", false);
    settings.setInt("selectPassIndex", level);
    settings.setInt("bearIndex", 1);
    settings.setInt("hudunNum", 0);
    Director::instance().runWithScene(MainScene::scene());
    warmBattleFrame();
    MainScene* scene = mainS.get();
    if (!scene || !scene->mainRole) return nullptr;
    scene->unschedule(&MainScene::addEnemy);
    return scene;
}

/// Where the n-th of 30 enemies stops: three columns, rows 30 points apart from y 450.
Vec2 placeOfEnemy(int n) {
    return {n % 3 == 0 ? 100.0f : n % 3 == 1 ? 240.0f : 380.0f, float(450 + (n / 3) * 30)};
}

/// 30 regular enemies, every class in turn, entering towards their places.
std::vector<Enemy_Armature*> spawnThirty(MainScene& scene) {
    const std::vector<std::string> classes = EnemyRoster::names();
    std::vector<Enemy_Armature*> out;
    for (int n = 0; n < 30; ++n) {
        Vec2 at = placeOfEnemy(n);
        if (Enemy_Armature* enemy = scene.spawnEnemy(classes[size_t(n) % classes.size()], &at)) out.push_back(enemy);
    }
    return out;
}

void BM_BattleFrame(benchmark::State& state) {
    const int character = int(state.range(0));
    Director& director = Director::instance();
    ScratchSettings scratch;
    prepareBattle(1);

    SettingsStore& settings = SettingsStore::shared();
    settings.setBool("isInit", true);
    settings.setBool("sound", false);
    settings.setInt("weiliLevel", 9);
    settings.setInt("life", 3);
    settings.setInt("diaolvLevel", 1000000); // rage outlasts the measurement
    settings.setInt("selectPassIndex", 1);
    settings.setInt("bearIndex", character);
    director.runWithScene(MainScene::scene());
    warmBattleFrame();
    MainScene* scene = mainS.get();
    if (!scene || !scene->mainRole) {
        state.SkipWithError("no battle");
        return;
    }
    // No level script: nothing but the character and what it fires.
    scene->unschedule(&MainScene::addEnemy);
    scene->mainRole->baoZou();
    for (int f = 0; f < kFiringFrames; ++f) warmBattleFrame();

    for (auto _ : state) measuredBattleFrame();

    state.SetLabel(kNames[character]);
    state.counters["bullets"] = double(scene->roleBulletList.size());
    state.counters["sideShots"] = double(scene->spinBulletList.size());
    state.counters["beams"] = double(scene->roleLaserList.size());
    state.counters["enemies"] = double(scene->enemyList.size());
    state.counters["firePeriod"] = scene->mainRole->firePeriod;
    director.reset();
    Random::forceSeed(std::nullopt);
    mainS = nullptr;
}
BENCHMARK(BM_BattleFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->Name("Callgrind_BattleFrame")->DenseRange(1, 4)->Iterations(100)->Unit(benchmark::kMicrosecond);

// One frame of level 5 with 30 regular enemies attacking (every class in turn, each wandering in
// its band) and about 300 enemy projectiles in flight, the character holding its fire: the
// enemies' clocks, bursts and wandering, every projectile's flight, shadows and animations, and
// the collision tests. The filler projectiles drift slowly, so the count stays near 300 over the
// measured frames.
void BM_EnemyFrame(benchmark::State& state) {
    Director& director = Director::instance();
    ScratchSettings scratch;
    MainScene* scene = scriptlessBattle(5);
    if (!scene) {
        state.SkipWithError("no battle");
        return;
    }
    scene->mainRole->stopAttack();
    spawnThirty(*scene);
    for (int f = 0; f < 300; ++f) warmBattleFrame();
    for (int n = int(scene->enemyBulletList.size()); n < 300; ++n)
        EnemyBullet8::create(scene, {float(40 + (n * 37) % 400), float(300 + (n * 53) % 500)}, float(n % 7 - 3), -0.25f);
    state.counters["projectilesBefore"] = double(scene->enemyBulletList.size());

    for (auto _ : state) measuredBattleFrame();

    state.counters["enemies"] = double(scene->enemyList.size());
    state.counters["projectiles"] = double(scene->enemyBulletList.size() + scene->enemyLaserBulletList.size());
    director.reset();
    Random::forceSeed(std::nullopt);
    mainS = nullptr;
}
BENCHMARK(BM_EnemyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace

// --- the collision tests of one battle frame --------------------------------------------------------
//
// A level-5 frame with 30 enemies (still, with hit points no bomb tick uses up), 300 enemy
// bullets away from the character, 200 of the character's bullets (190 straight, 10 spinning)
// spread over the screen, and a running bomb: the scene's tests in their per-frame order (the
// bullets against the enemies, everything against the character, the spinning bullets, the
// bomb's clearing and its damage tick). BM_CollisionFrame runs the scene's tests, which compare
// boxes first and place each outline once per actor and test; BM_CollisionFrameBruteForce runs
// the same tests transforming every rectangle for every pair, without the box filter. Both run
// inside the scheduler's tick like the scene's timers, report the time of the tests alone (the
// field is rebuilt and cleared around them, untimed) and check that they hit the same things.

namespace {

struct FrameOutcome {
    size_t roleBulletsLeft = 0, spinLeft = 0, enemyBulletsLeft = 0;
    long long enemyDamage = 0;
    bool operator==(const FrameOutcome&) const = default;
};

/// The same tests as the scene's, every rectangle transformed for every pair and no box filter.
class BruteForceCollisions {
public:
    explicit BruteForceCollisions(MainScene& scene) : s_(scene) {}
    void frame(bool bomb) {
        roleBullets();
        mainRole();
        spinning();
        if (!bomb) return;
        s_.updateDaZhaoCollisionWithBullet(0); // no rectangles: the same in both
        s_.updateDaZhaoCollisionWithEnemy(0);
    }

private:
    static Rect placed(const Node& owner, const Rect& rect) { return owner.getNodeToParentTransform().applyToRect(rect); }
    void spark(Vec2 at) {
        if (bullet_explode* spark = bullet_explode::create(at)) s_.addChild(spark, 7999);
    }

    void roleBullets() {
        std::vector<Enemy_Armature*> killed;
        for (Enemy_Armature* enemy : s_.enemyList.snapshot()) {
            std::vector<Rect> rects = enemy->getBoundingRect();
            std::vector<MainRoleBullet*> spent;
            for (MainRoleBullet* bullet : s_.roleBulletList.snapshot()) {
                if (enemy->state == ENEMY_DEAD) break;
                for (const Rect& rect : rects) {
                    if (!placed(*enemy, rect).containsPoint(bullet->getPosition())) continue;
                    if (enemy->collisionWithFatalBullet(bullet->damage)) killed.push_back(enemy);
                    spark(bullet->getPosition());
                    spent.push_back(bullet);
                    bullet->removeSelf();
                    break;
                }
            }
            for (MainRoleBullet* bullet : spent) s_.roleBulletList.eraseObject(bullet);
        }
        for (Enemy_Armature* enemy : killed) s_.enemyList.eraseObject(enemy);
    }
    bool touchesRole(const Rect& box) {
        for (const Rect& rect : s_.roleRects) {
            if (placed(*s_.mainRole, rect).intersectsRect(box)) return true;
        }
        return false;
    }
    void mainRole() {
        if (!s_.mainRole || s_.mainRole->invincible) return;
        for (EnemyBullet* bullet : s_.enemyBulletList.snapshot()) {
            if (touchesRole(bullet->getMyBoundingBox())) return; // the bench keeps its bullets off the character
        }
        for (EnemyBulletUpMissile* missile : s_.upMissileList.snapshot()) {
            if (touchesRole(missile->getMyBoundingBox())) return;
        }
        for (Enemy_Armature* enemy : s_.enemyList.snapshot()) {
            for (const Rect& rect : enemy->getBoundingRect()) {
                if (touchesRole(placed(*enemy, rect))) return;
            }
        }
        for (EnemyLaserBullet* bolt : s_.enemyLaserBulletList.snapshot()) {
            if (touchesRole(bolt->getMyBoundingBox())) return;
        }
    }
    void spinning() {
        std::vector<MainRoleBullet16*> spent;
        for (MainRoleBullet16* spin : s_.spinBulletList.snapshot()) {
            Rect box = spin->getMyBoundingBox();
            bool isSpent = false;
            std::vector<EnemyBullet*> cancelled;
            for (EnemyBullet* bullet : s_.enemyBulletList.snapshot()) {
                if (!bullet->getMyBoundingBox().intersectsRect(box)) continue;
                isSpent = true;
                spin->removeFromParentAndCleanup(true);
                cancelled.push_back(bullet);
                bullet->removeSelf();
            }
            for (EnemyBullet* bullet : cancelled) s_.enemyBulletList.eraseObject(bullet);
            std::vector<Enemy_Armature*> killed;
            for (Enemy_Armature* enemy : s_.enemyList.snapshot()) {
                for (const Rect& rect : enemy->getBoundingRect()) {
                    if (!placed(*enemy, rect).intersectsRect(box)) continue;
                    if (enemy->collisionWithFatalBullet(spin->damage)) killed.push_back(enemy);
                    spark(spin->getPosition());
                    isSpent = true;
                    spin->removeFromParentAndCleanup(true);
                    break;
                }
            }
            for (Enemy_Armature* enemy : killed) s_.enemyList.eraseObject(enemy);
            if (isSpent) spent.push_back(spin);
        }
        for (MainRoleBullet16* spin : spent) s_.spinBulletList.eraseObject(spin);
    }

    MainScene& s_;
};

/// The level-5 battle with its 30 still enemies; null when it cannot be made.
MainScene* collisionBattle() {
    MainScene* scene = scriptlessBattle(5);
    if (!scene) return nullptr;
    for (int f = 0; f < 180; ++f) warmBattleFrame(); // the character flies in
    scene->pause();                                  // the scene's own timers: the bench calls the tests
    scene->mainRole->stopAttack();
    for (MainRoleBullet* bullet : scene->roleBulletList) bullet->removeSelf();
    scene->roleBulletList.clear();
    std::vector<Enemy_Armature*> enemies = spawnThirty(*scene);
    if (enemies.size() != 30) return nullptr;
    for (size_t n = 0; n < enemies.size(); ++n) {
        Enemy_Armature* enemy = enemies[n];
        enemy->unscheduleAllCallbacks();
        enemy->stopAllActions();
        enemy->setPosition(placeOfEnemy(int(n)));
        enemy->setScale(1); // outlines inside the boxes, so the brute force must hit the same
        enemy->hitPoints = 1 << 30;
    }
    return scene;
}

/// 300 enemy bullets above the character, 190 straight and 10 spinning bullets of the character:
/// spread over the screen (`hits`), or all below the enemies and the enemy bullets.
void fillField(MainScene& scene, bool hits) {
    for (int n = 0; n < 300; ++n)
        EnemyBullet::create(&scene, {float(30 + (n * 37) % 420), float(450 + (n * 53) % 350)}, 0, 0, "ju.png");
    const int low = 100, high = hits ? 800 : 420;
    for (int n = 0; n < 190; ++n)
        MainRoleBullet1::create(&scene, {float(20 + (n * 29) % 440), float(low + (n * 71) % (high - low))}, 0, 0);
    for (int n = 0; n < 10; ++n)
        MainRoleBullet16::create(&scene, {float(40 + 45 * n), hits ? 400.0f + float(n * 40) : 150.0f}, 0, 0, true, 0);
}

/// What the frame left, then the field emptied for the next one.
FrameOutcome clearField(MainScene& scene) {
    FrameOutcome out{scene.roleBulletList.size(), scene.spinBulletList.size(), scene.enemyBulletList.size(), 0};
    for (Enemy_Armature* enemy : scene.enemyList) {
        out.enemyDamage += enemy->damageTaken;
        enemy->damageTaken = 0;
    }
    for (MainRoleBullet* bullet : scene.roleBulletList) bullet->removeSelf();
    scene.roleBulletList.clear();
    for (MainRoleBullet16* spin : scene.spinBulletList) spin->removeFromParentAndCleanup(true);
    scene.spinBulletList.clear();
    for (EnemyBullet* bullet : scene.enemyBulletList) bullet->removeSelf();
    scene.enemyBulletList.clear();
    std::vector<Node*> children = scene.getChildren(); // the hit sparks go too
    for (Node* child : children) {
        if (dynamic_cast<bullet_explode*>(child)) child->removeFromParentAndCleanup(true);
    }
    return out;
}

[[gnu::noipa]] void measuredCollisionFrame(MainScene& scene, bool bomb) {
    scene.update(0);
    scene.updateCollisionWithMainRole(0);
    scene.updateCollisionWithEnemyBulletAndEnemy(0);
    if (!bomb) return;
    scene.updateDaZhaoCollisionWithBullet(0);
    scene.updateDaZhaoCollisionWithEnemy(0);
}
[[gnu::noipa]] void measuredBruteForceFrame(MainScene& scene, bool bomb) {
    BruteForceCollisions(scene).frame(bomb);
}

FrameOutcome referenceOutcome[3];

void runCollisionFrames(benchmark::State& state, bool bruteForce) {
    const bool bomb = state.range(0) == 1, hits = state.range(0) != 2;
    ScratchSettings scratch;
    MainScene* scene = collisionBattle();
    if (!scene) {
        state.SkipWithError("no battle");
        return;
    }
    // Inside the scheduler's tick, as the scene's own timers run them (a node removed there is
    // taken off the scheduler at the end of the tick), on a field filled before the frame.
    FrameOutcome outcome;
    double seconds = 0;
    Node* driver = Node::create();
    scene->getParent()->addChild(driver);
    driver->schedule(
        [&](float) {
            auto start = std::chrono::steady_clock::now();
            if (bruteForce)
                measuredBruteForceFrame(*scene, bomb);
            else
                measuredCollisionFrame(*scene, bomb);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            outcome = clearField(*scene);
        },
        "collisions");
    for (auto _ : state) {
        fillField(*scene, hits); // before the frame, as bullets fired on earlier frames
        Director::instance().mainLoop();
        state.SetIterationTime(seconds);
    }
    if (!bruteForce) referenceOutcome[state.range(0)] = outcome;
    if (bruteForce && !(outcome == referenceOutcome[state.range(0)]))
        state.SkipWithError("the brute force hit other things than the scene's tests");
    state.SetLabel(bomb ? "frame with the bomb" : hits ? "tests and hits" : "tests, no hits");
    state.counters["enemies"] = double(scene->enemyList.size());
    state.counters["roleBulletsLeft"] = double(outcome.roleBulletsLeft);
    state.counters["spinLeft"] = double(outcome.spinLeft);
    state.counters["enemyDamage"] = double(outcome.enemyDamage);
    Director::instance().reset();
    Random::forceSeed(std::nullopt);
    mainS = nullptr;
}

void BM_CollisionFrame(benchmark::State& state) {
    runCollisionFrames(state, false);
}
void BM_CollisionFrameBruteForce(benchmark::State& state) {
    runCollisionFrames(state, true);
}
// Arg 1: the whole frame with the running bomb; 0: without the bomb's two tests (the hits, their
// sparks and removals are most of the cost, the same in both); 2: the character's bullets below
// the enemies, so nothing is hit and only the testing is measured. The brute force runs second:
// it checks its hits against the scene's.
BENCHMARK(BM_CollisionFrame)->UseManualTime()->Arg(1)->Arg(0)->Arg(2)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollisionFrameBruteForce)->UseManualTime()->Arg(1)->Arg(0)->Arg(2)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
