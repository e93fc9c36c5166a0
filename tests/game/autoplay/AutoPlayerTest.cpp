// The autoplayer in a battle with nothing but what each test puts on the field.
#include "autoplay/AutoPlayer.h"
#include "autoplay/AttractDemo.h"
#include "autoplay/AutoplaySession.h"
#include "autoplay/SettingsSnapshot.h"
#include "autoplay/UpgradePlan.h"
#include "enemies/bosses/Boss_Armature2.h"
#include "enemies/projectiles/EnemyBulletBossMissile.h"
#include "game/field/BattleFixture.h"
#include "menus/FirstScene.h"
#include "player/Laser.h"
#include "player/MainRole_Armature.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    auto laserThreats = [&] {
        ThreatForecast forecast;
        forecast.observe(*scene);
        std::vector<ThreatForecast::Threat> out;
        for (const ThreatForecast::Threat& threat : forecast.threats())
            if (threat.kind == ThreatForecast::Kind::Laser) out.push_back(threat);
        return out;
    };
    step(40 + 40); // the warning, then 40 frames of firing
    ASSERT_TRUE(laser->collisionOn);
    std::vector<ThreatForecast::Threat> on = laserThreats();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].from, 1);
    EXPECT_NEAR(on[0].until, 31, 1) << "off on frame 70 of the pass, 30 frames on";
    EXPECT_FLOAT_EQ(std::abs(on[0].velocity.x), 2);
    step(35);
    ASSERT_FALSE(laser->collisionOn);
    std::vector<ThreatForecast::Threat> off = laserThreats();
    ASSERT_FALSE(off.empty());
    EXPECT_NEAR(off[0].from, 15, 1) << "on again on frame 1 of the next pass";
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
