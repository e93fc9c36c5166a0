// The battle's buttons and props: rage, bomb volleys by upgrade level, shields one after another,
// the shield prop's longer time, the fire-power prop and the buttons' refusals.
#include "game/field/BattleFixture.h"

#include "player/DaZhao2.h"
#include "player/MainRole_Armature.h"
#include "scene/ProgressTimer.h"
#include "ui/Button.h"
#include "ui/TextAtlas.h"

using namespace engine;
using gametest::BattleTest;

namespace {

using Type = ui::Widget::TouchEventType;

// The tests share one battle through scene. The helpers below read it without a null check, so
// start() has to run before they are called.
class HudTest : public BattleTest {
protected:
    /// A battle with `shields` owned at its start (the opening puts one on) and no bombs.
    MainScene* start(int character = 1, int shields = 0) {
        // Both counts are written before the battle is built because the opening already takes a
        // shield from the stock: with 3 owned, the counter first reads "2".
        settings().setInt("hudunNum", shields);
        settings().setInt("daZhaoNum", 0);
        scene = battle(1, character);
        EXPECT_TRUE(scene && scene->mainRole);
        return scene;
    }
    // Counts the rockets among the scene's direct children by type. The cast gives null for other
    // nodes, which add nothing.
    int rockets() const {
        int n = 0;
        for (Node* child : scene->getChildren()) n += dynamic_cast<DaZhao2*>(child) != nullptr;
        return n;
    }
    std::string counter(const char* name) const {
        auto* atlas = dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(scene->hud, name));
        return atlas ? atlas->getString() : "<none>";
    }
    int effects(const char* file) const { return audio_->timesPlayed(file); }

    MainScene* scene = nullptr;
};

TEST_F(HudTest, ABombFiresOneVolleyPerUpgradeLevelPlusOne) {
    struct Case {
        int bishaLevel, volleys;
    };
    // Each case builds a new battle, so no rockets or ticks carry over. The level is set after
    // start() and still counts for the press that follows.
    for (Case c : {Case{0, 1}, Case{2, 3}, Case{5, 6}}) {
        start();
        settings().setInt("bishaLevel", c.bishaLevel);
        settings().setInt("daZhaoNum", 2);
        scene->buttondazhaoCallback(nullptr, Type::Ended);
        EXPECT_TRUE(scene->bombActive);
        EXPECT_EQ(settings().getInt("daZhaoNum"), 1);
        EXPECT_EQ(counter("LabelAtlas_dazhao"), "1");
        // Level 2 gives 30 × 2 + 120 = 180.
        int duration = 30 * c.bishaLevel + 120;
        int launched = 0, frames = 0;
        // The limit of 1000 frames ends the loop even if the bomb never stops; the frame count
        // below then fails the test.
        while (scene->bombActive && frames < 1000) {
            int before = rockets();
            step(1);
            ++frames;
            // Only rises are added, since rockets that leave the scene lower the count and would
            // otherwise cancel launches already seen.
            launched += std::max(0, rockets() - before);
        }
        // A volley is three rockets: level 2 has 3 volleys and so 9 launches.
        EXPECT_EQ(launched, 3 * c.volleys) << c.bishaLevel;
        // The bomb stops 27 frames short of duration: after 93 frames at level 0, 153 at level 2
        // and 243 at level 5.
        EXPECT_EQ(frames, duration - 27) << c.bishaLevel;
        EXPECT_FALSE(scene->isScheduled(&MainScene::updateDaZhaoCollisionWithEnemy));
        // The tick rests at 29 between bombs, the same value the bomb prop sets when it restarts
        // one.
        EXPECT_EQ(scene->bombTick, 29);
    }
}

TEST_F(HudTest, TheBombButtonRefusesWhileABombRunsOrWithNoneOwned) {
    start();
    settings().setBool("sound", true);
    scene->soundOn = true;
    scene->buttondazhaoCallback(nullptr, Type::Ended);
    EXPECT_FALSE(scene->bombActive);
    settings().setInt("daZhaoNum", 3);
    scene->buttondazhaoCallback(nullptr, Type::Began);
    EXPECT_FALSE(scene->bombActive) << "only the ended touch counts";
    scene->buttondazhaoCallback(nullptr, Type::Ended);
    scene->buttondazhaoCallback(nullptr, Type::Ended);
    // Three owned less one: the second press came while the first bomb was running and spent
    // nothing.
    EXPECT_EQ(settings().getInt("daZhaoNum"), 2);
    // The three ended touches each count, the two refused ones included; the began touch adds no
    // sound.
    EXPECT_EQ(effects("sound/button.mp3"), 3);

    // The bomb prop restarts the running bomb without spending one.
    step(40);
    scene->propOfAddDaZhao();
    // The bomb has run for 40 frames by now, so finding 29 again shows that its tick was set back.
    EXPECT_EQ(scene->bombTick, 29);
    EXPECT_EQ(settings().getInt("daZhaoNum"), 2);
}

TEST_F(HudTest, StockedShieldsFollowOneAnotherAndTheCountDrops) {
    settings().setInt("hudunLevel", 0);
    start(1, 3);
    MainRole_Armature* role = scene->mainRole;
    std::vector<std::string> shown;
    for (int shield = 0; shield < 3; ++shield) {
        // The next shield has to be on already when a pass begins: it follows in the same frame in
        // which the one before runs out.
        ASSERT_TRUE(role->hasShield) << shield;
        shown.push_back(counter("LabelAtlas_hudun"));
        step(300); // half of 10 s at "hudunLevel" 0
        EXPECT_NEAR(scene->shieldBar->getPercentage(), 50, 0.5);
        // The second half of the 600 frames ends this shield. On the last pass the stock is 0, so
        // nothing follows and the role is left without one.
        step(300);
    }
    EXPECT_FALSE(role->hasShield);
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(counter("LabelAtlas_hudun"), "0");
    EXPECT_EQ(settings().getInt("hudunNum"), 0);
    EXPECT_FLOAT_EQ(scene->shieldBar->getPercentage(), 0);

    // With none left the button only plays its sound.
    scene->buttonhudunCallback(nullptr, Type::Ended);
    EXPECT_FALSE(role->hasShield);
}

TEST_F(HudTest, TheShieldPropExtendsTheShieldWithoutSpendingOne) {
    start();
    settings().setInt("hudunLevel", 1);
    // The stock is filled after start(), so the opening has no shield to put on and the button
    // press below is the first to spend one.
    settings().setInt("hudunNum", 2);
    scene->buttonhudunCallback(nullptr, Type::Ended);
    MainRole_Armature* role = scene->mainRole;
    ASSERT_TRUE(role->hasShield);
    EXPECT_EQ(settings().getInt("hudunNum"), 1);
    scene->buttonhudunCallback(nullptr, Type::Ended);
    EXPECT_EQ(settings().getInt("hudunNum"), 1) << "no second shield while one is on";

    step(600);
    scene->propOfAddHuDun(); // 5 × 1 + 15 = 20 s from now
    EXPECT_EQ(settings().getInt("hudunNum"), 1);
    // One frame short of the 1200 the shield still holds. In the next frame the owned one replaces
    // it, so hasShield stays true and only the count, going from 1 to 0, shows the change.
    step(20 * 60 - 1);
    EXPECT_TRUE(role->hasShield);
    EXPECT_EQ(settings().getInt("hudunNum"), 1);
    step(1);
    EXPECT_EQ(settings().getInt("hudunNum"), 0) << "the shield ran out and the owned one followed";
    EXPECT_TRUE(role->hasShield);

    // Without a shield on, the prop puts one on for free.
    role->removeHudun();
    // The stock is empty here, so a shield that appears can't have come from it, and the count
    // must stay at 0.
    scene->propOfAddHuDun();
    EXPECT_TRUE(role->hasShield);
    EXPECT_EQ(settings().getInt("hudunNum"), 0);
}

TEST_F(HudTest, RageStartsOnlyWhenTheRingIsEmptyAndNoPhaseHoldsFire) {
    start(3);
    settings().setBool("sound", true);
    scene->soundOn = true;
    MainRole_Armature* role = scene->mainRole;
    step(120); // the opening ring
    ASSERT_FLOAT_EQ(scene->rageBar->getPercentage(), 0);
    EXPECT_TRUE(scene->buttonJiaqiang->isTouchEnabled());

    // With the ring empty, the phase alone can refuse the press: the fire period must stay at its
    // saved value.
    scene->battlePhase = 2;
    scene->buttonjiaqiangCallback(nullptr, Type::Ended);
    EXPECT_EQ(role->firePeriod, role->savedFirePeriod);
    scene->battlePhase = 0;
    scene->buttonjiaqiangCallback(nullptr, Type::Ended);
    EXPECT_EQ(role->firePeriod, 2);
    EXPECT_EQ(effects("sound/KVbaozou.mp3"), 1);
    EXPECT_EQ(effects("sound/button.mp3"), 1);
    // The ring drains over 30 s, or 1800 frames, so 900 frames leave it half full and a press in
    // between starts no second rage.
    step(15 * 60);
    EXPECT_NEAR(scene->rageBar->getPercentage(), 50, 0.5);
    scene->buttonjiaqiangCallback(nullptr, Type::Ended);
    EXPECT_EQ(effects("sound/KVbaozou.mp3"), 1) << "the ring is not empty yet";
    step(15 * 60);
    EXPECT_FLOAT_EQ(scene->rageBar->getPercentage(), 0);
}

TEST_F(HudTest, TheFirePowerPropRaisesTheLevelAtOnceOutsideRage) {
    // Upgrade level 2 makes attack2 the running attack; each bonus point then moves it one
    // further, to attack3 and attack4.
    settings().setInt("weiliLevel", 2);
    start(2);
    MainRole_Armature* role = scene->mainRole;
    ASSERT_TRUE(role->isScheduled(&MainRole_Armature::attack2));
    scene->propOfAddGongji();
    EXPECT_EQ(role->firePowerBonus, 1);
    EXPECT_TRUE(role->isScheduled(&MainRole_Armature::attack3));
    EXPECT_FALSE(role->isScheduled(&MainRole_Armature::attack2));

    role->baoZou();
    scene->propOfAddGongji();
    EXPECT_EQ(role->firePowerBonus, 2);
    EXPECT_TRUE(role->isScheduled(&MainRole_Armature::attack3)) << "in rage the level waits for rage's end";
    // Rage is over after these 241 frames. Only then does the second bonus point show in the
    // schedule, as 2 + 2 = attack4.
    step(4 * 60 + 1);
    EXPECT_TRUE(role->isScheduled(&MainRole_Armature::attack4));
}

TEST_F(HudTest, TheLevelScriptStopsAndRestartsFiring) {
    start();
    MainRole_Armature* role = scene->mainRole;
    scene->stopMainRoleAttack();
    // Going through the ten levels shows that no attack stays scheduled, whichever level the role
    // was firing at.
    for (int level = 0; level <= 9; ++level) EXPECT_FALSE(role->isScheduled(MainRole_Armature::attackOf(level)));
    EXPECT_FALSE(scene->buttonJiaqiang->isTouchEnabled());
    role->stopAttackAndRecoverGongsu();
    EXPECT_FALSE(role->attackEnabled);
    scene->restartMainRoleAttack();
    EXPECT_TRUE(role->attackEnabled);
    // The attack is looked up from the role's current fire level, so the check doesn't depend on a
    // fixed level.
    EXPECT_TRUE(role->isScheduled(MainRole_Armature::attackOf(role->fireLevel())));
}

} // namespace
