// The autoplayer in a battle with nothing but what each test puts on the field.
#include "autoplay/AutoPlayer.h"
#include "autoplay/AttractDemo.h"
#include "autoplay/AutoplaySession.h"
#include "autoplay/SettingsSnapshot.h"
#include "autoplay/UpgradePlan.h"
#include "base/WeakPtr.h"
#include "enemies/bosses/Boss_Armature2.h"
#include "enemies/projectiles/EnemyBulletBossMissile.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "enemies/projectiles/EnemyBulletUpMissile.h"
#include "enemies/projectiles/HintMissile.h"
#include "game/field/BattleFixture.h"
#include "menus/FirstScene.h"
#include "player/Laser.h"
#include "player/MainRole_Armature.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace gametest {
namespace {

using engine::Vec2;

class AutoPlayerTest : public BattleTest {
protected:
    // A battle whose character has flown in and has no shield in stock: any hit costs a life.
    MainScene* readyBattle() {
        settings().setInt("hudunNum", 0);
        MainScene* scene = battle(1, 1);
        if (!scene || !scene->mainRole) return nullptr;
        step(200);
        EXPECT_FALSE(scene->mainRole->hasShield);
        return scene;
    }
    // The threats of `kind` in what `forecast` saw last.
    static std::vector<ThreatForecast::Threat> threatsOf(const ThreatForecast& forecast, ThreatForecast::Kind kind) {
        std::vector<ThreatForecast::Threat> out;
        for (const ThreatForecast::Threat& threat : forecast.threats())
            if (threat.kind == kind) out.push_back(threat);
        return out;
    }
    // The threats of `kind` a forecast sees on `scene` at a glance (one that has not watched it).
    static std::vector<ThreatForecast::Threat> seenAtOnce(MainScene& scene, ThreatForecast::Kind kind) {
        ThreatForecast forecast;
        forecast.observe(scene);
        return threatsOf(forecast, kind);
    }
    // A bullet straight down onto the character from 300 points above, 5 points a frame.
    static EnemyBullet* aimedBullet(MainScene* scene) {
        return EnemyBullet::create(scene, scene->mainRole->getPosition() + Vec2{0, 300}, 180, 5, "ju.png");
    }
};

TEST_F(AutoPlayerTest, StandingStillTheAimedBulletHits) {
    MainScene* scene = readyBattle();
    ASSERT_TRUE(scene);
    int lives = scene->mainRole->lives;
    aimedBullet(scene);
    step(90);
    EXPECT_EQ(scene->mainRole->lives, lives - 1) << "the fixture's bullet is one a player must dodge";
}

TEST_F(AutoPlayerTest, DodgesTheAimedBulletByTouchesAlone) {
    MainScene* scene = readyBattle();
    ASSERT_TRUE(scene);
    int lives = scene->mainRole->lives;
    Vec2 start = scene->mainRole->getPosition();
    int touches = 0;
    engine::Director::instance().setInputObserver([&touches](engine::Director::InputKind, Vec2, engine::KeyCode) { ++touches; });
    aimedBullet(scene);
    AutoPlayer player;
    bool dodged = false;
    for (int frame = 0; frame < 90; ++frame) {
        player.onFrame(*scene);
        dodged = dodged || player.dodging();
        step(1);
    }
    player.release();
    engine::Director::instance().setInputObserver(nullptr);
    EXPECT_EQ(scene->mainRole->lives, lives);
    EXPECT_EQ(scene->mainRole->state, MAINROLE_ALIVE);
    EXPECT_TRUE(dodged) << "it saw the bullet coming";
    EXPECT_GT(scene->mainRole->getPosition().distance(start), 20) << "it moved out of the way";
    EXPECT_GT(touches, 2) << "it moved through the touch input";
}

TEST_F(AutoPlayerTest, WaitsOutBoss2sBeamAtTheLeftEdge) {
    // The beam hangs from the boss's muzzle as it darts about faster than a finger; its darts
    // never take the muzzle left of x 114. Invincible until the charge starts, mortal for the beam.
    settings().setInt("hudunNum", 0);
    settings().setInt("daZhaoNum", 0);
    MainScene* scene = battle(2, 1);
    ASSERT_TRUE(scene && scene->mainRole);
    srand48(777);
    auto* boss = dynamic_cast<Boss_Armature2*>(static_cast<Enemy_Armature*>(scene->startBossFight(2)));
    ASSERT_TRUE(boss);
    MainRole_Armature* role = scene->mainRole;
    role->invincible = true;
    AutoPlayer player;
    auto play = [&](auto done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            player.onFrame(*scene);
            step(1);
        }
        return false;
    };
    ASSERT_TRUE(play([&] { return boss->currentStep() == "laser"; }, 3000));
    role->invincible = false;
    int lives = role->lives;
    ASSERT_TRUE(play([&] { return boss->beam.get() != nullptr; }, 400));
    EXPECT_EQ(player.aimKind(), "beam");
    float rightmost = 0;
    ASSERT_TRUE(play(
        [&] {
            rightmost = std::max(rightmost, role->getPositionX());
            return boss->beam.get() == nullptr;
        },
        400));
    player.release();
    EXPECT_EQ(role->lives, lives);
    EXPECT_EQ(role->state, MAINROLE_ALIVE);
    EXPECT_LT(rightmost, 100) << "it kept out of every place the beam can sweep";
}

// A drifting laser fires 70 frames of every 90 (its frame events switch the beam): the forecast
// sees it off for the other 20, when the character can cross it, and drifting 2 points a frame.
TEST_F(AutoPlayerTest, TheForecastKnowsWhenADriftingLasersBeamIsOff) {
    MainScene* scene = battle(5, 1); // a level with hazard lasers
    ASSERT_TRUE(scene && scene->mainRole);
    scene->mainRole->invincible = true;
    engine::RefPtr<Laser> laser(Laser::create(scene, 240, 0, 2));
    auto laserThreats = [&] { return seenAtOnce(*scene, ThreatForecast::Kind::Laser); };
    step(40 + 40); // the warning, then 40 frames of firing
    ASSERT_TRUE(laser->collisionOn);
    laser->setPositionX(laser->driftStep > 0 ? 60 : 420); // room to drift on without turning
    std::vector<ThreatForecast::Threat> on = laserThreats();
    ASSERT_EQ(on.size(), 3u);
    EXPECT_EQ(on[0].from, 1);
    EXPECT_NEAR(on[0].until, 31, 1) << "off on frame 70 of the pass, 30 frames on";
    EXPECT_FLOAT_EQ(std::abs(on[0].velocity.x), 2);
    // The next pass is on from some 50 frames from now to some 120, past the look-ahead: it
    // cannot be crossed until it goes off, so the last frame keeps clear of all it sweeps till then.
    EXPECT_NEAR(on[1].from, 51, 1) << "on again on frame 1 of the next pass";
    EXPECT_EQ(on[1].until, ThreatForecast::kHorizon);
    const ThreatForecast::Threat& tail = on[2];
    EXPECT_EQ(tail.from, ThreatForecast::kHorizon);
    EXPECT_EQ(tail.until, ThreatForecast::kHorizon);
    const float x = laser->getPositionX(), drift = float(laser->driftStep);
    const float beyond = float(121 - ThreatForecast::kHorizon);
    EXPECT_NEAR(tail.box.size.width, on[0].box.size.width + 2 * beyond, 4) << "the beam's width and its drift till then";
    EXPECT_NEAR(drift > 0 ? tail.box.getMaxX() : tail.box.getMinX(), x + drift * 121 + (drift > 0 ? 10 : -13), 4);
    step(35);
    ASSERT_FALSE(laser->collisionOn);
    std::vector<ThreatForecast::Threat> off = laserThreats();
    ASSERT_FALSE(off.empty());
    EXPECT_NEAR(off[0].from, 15, 1) << "on again on frame 1 of the next pass";
    // Gone at the end of its time, it stays listed (the bomb clears the list) and hurts no more.
    laser->removeFromParentAndCleanup(true);
    ASSERT_NE(std::find(scene->laserList.begin(), scene->laserList.end(), laser.get()), scene->laserList.end());
    EXPECT_TRUE(laserThreats().empty());
}

// While it warns, a drifting laser is known to drift from the frame it fires on, the way it will.
TEST_F(AutoPlayerTest, TheForecastDriftsAWarningLaserFromItsFiring) {
    MainScene* scene = battle(5, 1);
    ASSERT_TRUE(scene && scene->mainRole);
    scene->mainRole->invincible = true;
    engine::RefPtr<Laser> laser(Laser::create(scene, 240, 0, 2));
    step(10); // warning
    ASSERT_FALSE(laser->collisionOn);
    std::vector<ThreatForecast::Threat> beams = seenAtOnce(*scene, ThreatForecast::Kind::Laser);
    ASSERT_FALSE(beams.empty());
    const ThreatForecast::Threat& first = beams[0];
    EXPECT_NEAR(first.from, 30, 1) << "the 40-frame warning's last 30";
    EXPECT_FLOAT_EQ(first.velocity.x, float(laser->driftStep));
    step(first.from + 20);
    ASSERT_TRUE(laser->collisionOn);
    engine::Rect now = laser->getMyBoundingBox();
    engine::Rect foreseen = ThreatForecast::sweptBox(first, first.from + 20);
    EXPECT_NEAR(foreseen.getMidX(), now.getMidX(), 2.5f) << "20 frames into its drift, where it was foreseen";
}

// Boss 5's turret fires five chevrons six frames apart, each wider than the last, too dense to
// slip through, its five guns and boss 4's twin flames fire unaimed volleys at a beat: the
// forecast holds every bullet of those still to come, when and where it comes. Boss 5's spray
// (random angles and speeds) is seen only once fired.
TEST_F(AutoPlayerTest, TheForecastSeesABosssVolleysStillToCome) {
    MainScene* scene = battle(5, 1);
    ASSERT_TRUE(scene && scene->mainRole);
    scene->mainRole->invincible = true;
    Boss_Armature* boss = nullptr;
    struct Case {
        int boss, routine;
        BossRoutineKind kind;
        int frames, bullets; // fired in those frames; -1 none foreseen
        int clockDue;        // the frame the attack clock starts the next routine on
    };
    for (const Case& c :
         {Case{5, 3, BossRoutineKind::Wings, 31, 14 + 14 + 18 + 18 + 22, 1000},
          Case{5, 2, BossRoutineKind::Shots, 61, 6 * 5, 1000}, Case{5, 2, BossRoutineKind::Shots, 61, 2 * 5, 25},
          Case{5, 1, BossRoutineKind::Shots, 21, -1, 1000}, Case{4, 4, BossRoutineKind::Shots, 81, 8 * 2, 1000}}) {
        SCOPED_TRACE(testing::Message() << "boss " << c.boss << ", routine " << c.routine << ", clock due on frame "
                                        << c.clockDue);
        if (!boss || boss->kind().number != c.boss) {
            if (boss) {
                boss->stopAll();
                boss->removeFromParentAndCleanup(true);
            }
            boss = scene->startBossFight(c.boss);
            ASSERT_TRUE(boss);
            for (int frame = 0; boss->state != ENEMY_ATTACK && frame < 2000; ++frame) step(1); // down, and the banner
            ASSERT_EQ(boss->state, ENEMY_ATTACK);
        }
        boss->stopAll();
        boss->stopAllActions(); // holds still: the forecast takes the wandering as it is seen
        for (EnemyBullet* bullet : scene->enemyBulletList) bullet->removeFromParentAndCleanup(true);
        scene->enemyBulletList.clear();
        boss->startRoutine(c.routine);
        boss->schedule(&Enemy_BossArmature::attack);
        boss->attackCounter = boss->attackInterval + 1 - c.clockDue;
        ASSERT_EQ(boss->kind().routines[size_t(c.routine - 1)].kind, c.kind);
        std::vector<ThreatForecast::Threat> coming = seenAtOnce(*scene, ThreatForecast::Kind::Bullet);
        if (c.bullets < 0) {
            EXPECT_TRUE(coming.empty());
            continue;
        }
        int fired = 0, foreseen = 0;
        std::vector<engine::WeakPtr<EnemyBullet>> counted;
        for (int frame = 1; frame <= c.frames; ++frame) {
            step(1);
            for (EnemyBullet* bullet : scene->enemyBulletList) {
                // The boss's (the level's own enemies fire too), fired on this frame.
                bool boss8or10 = dynamic_cast<EnemyBullet8*>(bullet) || dynamic_cast<EnemyBullet10*>(bullet);
                // (held weakly: a bullet gone may leave its address to a new one)
                bool known = std::any_of(counted.begin(), counted.end(), [&](auto& held) { return held.get() == bullet; });
                if (!boss8or10 || known) continue;
                counted.emplace_back(bullet);
                engine::Rect box = bullet->getMyBoundingBox();
                ++fired;
                bool seen = std::any_of(coming.begin(), coming.end(), [&](const ThreatForecast::Threat& threat) {
                    engine::Rect at = ThreatForecast::sweptBox(threat, frame);
                    return threat.from <= frame && at.containsPoint({box.getMidX(), box.getMidY()}) &&
                           std::abs(at.size.width - box.size.width) < 0.5f;
                });
                foreseen += seen ? 1 : 0;
                if (!seen) ADD_FAILURE() << "a bullet at " << box.getMidX() << ", " << box.getMidY() << " on frame " << frame;
            }
        }
        EXPECT_EQ(fired, c.bullets);
        EXPECT_EQ(int(coming.size()), fired) << "none foreseen that never comes";
        EXPECT_EQ(foreseen, fired);
    }
}

// The curving kinds fly a fixed path from where they were fired: the forecast follows it, not the
// way they were last seen going.
TEST_F(AutoPlayerTest, TheForecastFollowsACurvingBulletsPath) {
    MainScene* scene = battle(5, 1);
    ASSERT_TRUE(scene && scene->mainRole);
    scene->mainRole->invincible = true;
    EnemyBullet23* bullet = EnemyBullet23::create(scene, {240, 700}, 0, 0);
    ASSERT_TRUE(bullet);
    engine::RefPtr<EnemyBullet23> held(bullet);
    // Its flight frame by frame, and what the forecast (watching every frame) foresaw on the
    // first frame it saw it and 20 frames on.
    ThreatForecast forecast;
    std::vector<engine::Vec2> flight{{}};
    std::map<int, std::vector<ThreatForecast::Threat>> foreseen;
    for (int frame = 1; frame <= 80; ++frame) {
        step(1);
        ASSERT_TRUE(bullet->getParent());
        engine::Rect box = bullet->getMyBoundingBox();
        flight.push_back({box.getMidX(), box.getMidY()});
        forecast.observe(*scene);
        if (frame == 1 || frame == 21) foreseen[frame] = threatsOf(forecast, ThreatForecast::Kind::Bullet);
    }
    for (auto& [seen, path] : foreseen) {
        ASSERT_FALSE(path.empty());
        for (int t = 1; seen + t < int(flight.size()); ++t) {
            // Over frame t it moves from one point of its flight to the next.
            engine::Vec2 at = (flight[size_t(seen + t - 1)] + flight[size_t(seen + t)]) * 0.5f;
            bool hit = std::any_of(path.begin(), path.end(), [&](const ThreatForecast::Threat& threat) {
                if (t < threat.from || t > threat.until) return false;
                engine::Rect box = ThreatForecast::sweptBox(threat, t);
                return std::abs(box.getMidX() - at.x) < 3 && std::abs(box.getMidY() - at.y) < 3; // stretches of a curve
            });
            EXPECT_TRUE(hit) << "seen on frame " << seen << ", frame " << t << " on: " << at.x << ", " << at.y;
        }
    }
}

// A missile's guide line is the missile to come: the forecast's box for it is where the missile,
// small or big, is when it is launched.
TEST_F(AutoPlayerTest, TheForecastSizesTheMissileAGuideLineAnnounces) {
    MainScene* scene = battle(3, 1);
    ASSERT_TRUE(scene && scene->mainRole);
    scene->mainRole->invincible = true;
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "big" : "small");
        HintMissile* hint = HintMissile::create(scene, kind, {200, 1000}, -10, 0);
        ASSERT_TRUE(hint);
        engine::WeakPtr<HintMissile> marker(hint);
        // Seen once its launch comes within the look-ahead.
        ThreatForecast forecast;
        std::optional<ThreatForecast::Threat> line;
        for (int wait = 0; !line && wait < 100; ++wait) {
            step(1);
            forecast.observe(*scene);
            for (const ThreatForecast::Threat& threat : threatsOf(forecast, ThreatForecast::Kind::MissileLine)) line = threat;
        }
        ASSERT_TRUE(line);
        const ThreatForecast::Threat predicted = *line;
        EnemyBulletUpMissile* missile = nullptr;
        int frame = 0;
        while (!missile && frame < 200) {
            step(1);
            ++frame;
            for (engine::Node* child : scene->getChildren())
                if (auto* found = dynamic_cast<EnemyBulletUpMissile*>(child); found && found->hint.get() == marker.get())
                    missile = found;
        }
        ASSERT_TRUE(missile);
        engine::Rect box = missile->getMyBoundingBox();
        EXPECT_EQ(predicted.from, frame) << "launched when the marker's movement ends";
        engine::Rect at = ThreatForecast::sweptBox(predicted, frame);
        EXPECT_FLOAT_EQ(at.size.width, box.size.width);
        EXPECT_FLOAT_EQ(at.getMidX(), box.getMidX());
        EXPECT_TRUE(at.containsPoint({box.getMidX(), box.getMidY()}));
        missile->removeFromParentAndCleanup(true);
        if (HintMissile* left = marker.get()) left->removeSelf();
    }
}

// Boss 2's beam hurts only as it grows, from the end of the charge, and under any place the
// boss's darts can take its muzzle; fading, it hurts no more.
TEST_F(AutoPlayerTest, TheForecastTimesBoss2sBeam) {
    MainScene* scene = battle(2, 1);
    ASSERT_TRUE(scene && scene->mainRole);
    scene->mainRole->invincible = true;
    auto* boss = dynamic_cast<Boss_Armature2*>(static_cast<Enemy_Armature*>(scene->startBossFight(2)));
    ASSERT_TRUE(boss);
    auto beams = [&] { return seenAtOnce(*scene, ThreatForecast::Kind::Beam); };
    int frames = 0;
    while (boss->currentStep() != "laser" && frames++ < 3000) step(1);
    ASSERT_EQ(boss->currentStep(), "laser");
    std::vector<ThreatForecast::Threat> charging = beams();
    ASSERT_EQ(charging.size(), 1u);
    const int start = charging[0].from;
    EXPECT_GT(start, 1) << "nothing hurts while it charges";
    const float muzzle = boss->convertToWorldSpaceAR({14, -30}).x;
    EXPECT_LE(charging[0].box.getMinX(), muzzle - float(boss->getPositionX() - Boss_Armature2::kWanderLeft));
    EXPECT_GE(charging[0].box.getMaxX(), muzzle + float(Boss_Armature2::kWanderRight - boss->getPositionX()));
    if (start <= ThreatForecast::kHorizon) {
        step(start - 1);
        EXPECT_FALSE(boss->beam.get());
        step(1);
        EXPECT_TRUE(boss->beam.get()) << "the beam comes on the frame foreseen";
    }
    while (boss->currentStep() == "laser" && frames++ < 3000) step(1);
    ASSERT_EQ(boss->currentStep(), "beam");
    ASSERT_FALSE(beams().empty());
    while (boss->currentStep() == "beam" && frames++ < 3000) step(1);
    ASSERT_TRUE(boss->beam.get()) << "fading";
    EXPECT_TRUE(beams().empty());
}

// A boss missile waits a second over its marked target, falls and bursts once: the forecast's
// window for the burst holds the frame it bursts on, seen from every frame before (and never
// starts before the next frame, the look-ahead's first).
TEST_F(AutoPlayerTest, TheForecastTimesABossMissilesBurst) {
    MainScene* scene = readyBattle();
    ASSERT_TRUE(scene);
    scene->mainRole->invincible = true;
    engine::RefPtr<EnemyBulletBossMissile> missile(EnemyBulletBossMissile::create(scene, {240, -150}, -10, 0));
    scene->addChild(missile.get());
    missile->startMove({240, -150}); // below the turn: it drops onto its target at once
    step(1);
    ASSERT_TRUE(missile->dropping);
    ThreatForecast forecast;
    std::vector<std::pair<int, int>> windows; // frame seen, window's first and last frame from then
    int frame = 0;
    for (; missile->getParent() && frame < 400; ++frame) {
        forecast.observe(*scene);
        for (const ThreatForecast::Threat& threat : forecast.threats()) {
            ASSERT_GE(threat.from, 1);
            ASSERT_LE(threat.from, threat.until);
            if (threat.kind == ThreatForecast::Kind::BossMissile) windows.emplace_back(frame + threat.from, frame + threat.until);
        }
        step(1);
    }
    ASSERT_LT(frame, 400) << "it bursts";
    ASSERT_FALSE(windows.empty());
    for (auto [first, last] : windows) {
        if (last - frame > ThreatForecast::kHorizon) continue; // seen before the burst was in view
        EXPECT_LE(first, frame);
        EXPECT_GE(last, frame);
    }
}

// Over the HUD's buttons (a bottom corner) a touch put down on the character would be a button's:
// the finger starts off them and the character still follows it.
TEST_F(AutoPlayerTest, SteersFromOverTheHudsButtons) {
    MainScene* scene = readyBattle();
    ASSERT_TRUE(scene);
    for (const char* name : {"Button_jiaqiang", "Button_dazhao", "Button_hudun"}) {
        engine::ui::Widget* button = engine::ui::seekWidgetByName(scene->hud, name);
        ASSERT_TRUE(button) << name;
        const engine::Size& size = button->getContentSize();
        Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
        Vec2 start(std::clamp(centre.x, 80.0f, 400.0f), std::clamp(centre.y, 62.0f, 738.0f));
        scene->mainRole->setPosition(start);
        AutoPlayer player;
        for (int frame = 0; frame < 30; ++frame) {
            player.onFrame(*scene);
            step(1);
        }
        player.release();
        EXPECT_GT(scene->mainRole->getPosition().distance(start), 60) << "from over " << name;
    }
}

TEST_F(AutoPlayerTest, TapsThroughTheOpeningDialogue) {
    registerMenuPasses();
    for (const LoadStep& loads : battleLoadingPass(1).steps) {
        for (const ArmatureLoad& armature : loads.armatures) LoadingScene::registerArmature(armature);
    }
    settings().setInt("selectPassIndex", 1);
    engine::Director::instance().runWithScene(MainScene::scene());
    step(1);
    MainScene* scene = mainS.get();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->dialogueLayer.get());
    AutoPlayer player;
    for (int frame = 0; frame < 1200 && scene->dialogueLayer.get(); ++frame) {
        player.onFrame(*scene);
        step(1);
    }
    EXPECT_FALSE(scene->dialogueLayer.get()) << "the dialogue was tapped through";
    EXPECT_GT(player.taps(), 0);
}

// The plans' levels, in the shop's order: fire power, shield, rage, special kill, drop rate.
TEST_F(AutoPlayerTest, UpgradePlansAndTheSnapshotThatUndoesThem) {
    EXPECT_EQ(UpgradePlan::levels(UpgradePlan::Kind::None, 4), (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(UpgradePlan::levels(UpgradePlan::Kind::Max, 4), (std::array<int, 5>{9, 5, 5, 5, 5}));
    // The recommendation table for level 4: fire 4, rage 2, shield 2, special kill 1.
    EXPECT_EQ(UpgradePlan::levels(UpgradePlan::Kind::Recommended, 4), (std::array<int, 5>{4, 2, 2, 1, 0}));
    EXPECT_FALSE(UpgradePlan::parse("most").has_value());

    settings().setInt("weiliLevel", 1);
    settings().setInt("money", 77);
    SettingsSnapshot snapshot;
    snapshot.take();
    UpgradePlan::apply(UpgradePlan::Kind::Max, 6);
    settings().setInt("money", 5000);
    EXPECT_EQ(settings().getInt("weiliLevel"), 9);
    snapshot.restore();
    EXPECT_EQ(settings().getInt("weiliLevel"), 1);
    EXPECT_EQ(settings().getInt("money"), 77);
}

// The title plays a battle by itself after 20 s without input; a touch brings the title back with
// every setting as it was.
TEST_F(AutoPlayerTest, TheTitlesAttractDemoAndTheTouchThatEndsIt) {
    registerMenuPasses();
    registerGameScenes();
    settings().setInt("money", 123);
    settings().setInt("weiliLevel", 7);
    settings().setInt("daZhaoNum", 4);
    AttractDemo::reset();
    AttractDemo::enable(true);
    engine::Director& director = engine::Director::instance();
    director.runWithScene(FirstScene::scene());
    step(int(AttractDemo::kIdleFrames) - 60);
    EXPECT_FALSE(AttractDemo::running());
    director.touchBegan({20, 20}); // the player's touch: 20 s more from here
    director.touchEnded({20, 20});
    step(120);
    EXPECT_FALSE(AttractDemo::running());
    EXPECT_EQ(runningLayer(), "FirstScene");
    step(int(AttractDemo::kIdleFrames));
    ASSERT_TRUE(AttractDemo::running());
    for (int frame = 0; frame < 900 && !(mainS && mainS->mainRole); ++frame) step(1);
    ASSERT_TRUE(mainS && mainS->mainRole) << "the demo's battle runs";
    EXPECT_EQ(settings().getInt("weiliLevel"), 2) << "level 1's recommended fire power, for the demo";
    step(600);
    EXPECT_GT(AttractDemo::running()->player().taps(), 0) << "it tapped through the dialogue";
    director.touchBegan({240, 400});
    director.touchEnded({240, 400});
    step(90);
    EXPECT_FALSE(AttractDemo::running());
    EXPECT_EQ(runningLayer(), "FirstScene");
    EXPECT_EQ(settings().getInt("weiliLevel"), 7);
    EXPECT_EQ(settings().getInt("money"), 123);
    EXPECT_EQ(settings().getInt("daZhaoNum"), 4);
    AttractDemo::enable(false);
    AttractDemo::reset();
}

} // namespace
} // namespace gametest
