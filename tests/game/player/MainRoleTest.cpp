// What every character shares: the fire level and volley rhythm, rage, the attack sound, hits
// with and without shields, instant death, death with lives left (respawn and rise) and after the
// last life (the revive offer, its countdown and the lose overlay).
#include "game/field/BattleFixture.h"

#include "base/Create.h"
#include "battle/LoseLayer.h"
#include "battle/ReviveLayer.h"
#include "battle/ReviveLayerUI.h"
#include "player/Hudun.h"
#include "player/MainRoleBullet.h"
#include "player/MainRoleRoster.h"
#include "player/MainRole_Armature.h"
#include "player/mainRoleDead.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/TextAtlas.h"

using namespace engine;
using gametest::BattleTest;

namespace {

// A character whose patterns only count volleys, so the shared rules can be watched alone.
class ProbeRole : public MainRole_Armature {
public:
    // Builds the probe from the roster's character 1, so everything outside the two overridden
    // methods behaves as it does for a real character.
    static ProbeRole* create(MainScene* scene) {
        return initAndAutorelease(new ProbeRole(scene), [](ProbeRole* r) { return r->initRole(*MainRoleRoster::character(1)); });
    }
    void showLayerattack1(float) override {}

    // Stays at -1 until a scheduled pattern first runs, so it can't be mistaken for level 0.
    int lastLevel = -1;
    // Director frame numbers, one per volley, so a test can compare them with the frames on which
    // sounds were recorded.
    std::vector<uint64_t> volleyFrames;

private:
    explicit ProbeRole(MainScene* battle) : MainRole_Armature(battle) {}
    // The level is noted on each call, even when no volley is due, so one frame is enough to learn
    // which pattern runs. Past the volleyDue() gate it records the frame and calls playSound(),
    // which keeps the shared sound rhythm in step with the volleys counted here.
    void attack(int level) override {
        lastLevel = level;
        if (!volleyDue()) return;
        volleyFrames.push_back(Director::instance().getFrameCount());
        playSound();
    }
};

class MainRoleTest : public BattleTest {
protected:
    /// A battle of `level` whose character is a fresh probe (its own one is taken away), with no
    /// shields in stock.
    ProbeRole* probe(int level = 1) {
        scene = battle(level, 1);
        // A shield in stock would absorb the first fatal hit in place of a life, so tests that
        // want one set the stock again after calling probe().
        settings().setInt("hudunNum", 0);
        EXPECT_TRUE(scene);
        if (scene->mainRole) scene->mainRole->removeFromParentAndCleanup(true);
        ProbeRole* role = ProbeRole::create(scene);
        scene->mainRole = role;
        return role;
    }
    /// Frames between the volleys recorded.
    static std::vector<int> gaps(const ProbeRole* role) {
        // Volleys on frames 6, 12 and 18 give {6, 6}. With fewer than two volleys the result is
        // empty and a loop over it checks nothing, so callers that depend on it also check its
        // size or that it isn't empty.
        std::vector<int> out;
        for (size_t i = 1; i < role->volleyFrames.size(); ++i)
            out.push_back(int(role->volleyFrames[i] - role->volleyFrames[i - 1]));
        return out;
    }
    // Whether the scene is testing the character for hits. This is separate from the character's
    // own invincible flag, and the tests check that both change together.
    bool collisionsOn() const { return scene->isScheduled(&MainScene::updateCollisionWithMainRole); }

    MainScene* scene = nullptr;
};

TEST_F(MainRoleTest, FlysInAndTheFireLevelPicksThePattern) {
    ProbeRole* role = probe();
    EXPECT_EQ(role->getPosition(), Vec2(240, -200));
    step(180);
    EXPECT_EQ(role->getPosition(), Vec2(240, 300));

    struct Case {
        int level, bonus, pattern;
    };
    // The pattern is level plus bonus, capped at 9: 9+3 gives 12 and so 9, 4+2 gives 6, and 8+1
    // reaches 9 without the cap.
    for (Case c : {Case{9, 3, 9}, Case{0, 0, 0}, Case{4, 2, 6}, Case{8, 1, 9}}) {
        // Each case starts with no pattern scheduled, so the check over levels 0 to 9 sees just
        // what this swithAttack() chose.
        role->stopAttack();
        role->firePowerLevel = c.level;
        role->firePowerBonus = c.bonus;
        role->swithAttack();
        step(1);
        EXPECT_EQ(role->lastLevel, c.pattern) << c.level << "+" << c.bonus;
        for (int other = 0; other <= 9; ++other) {
            EXPECT_EQ(role->isScheduled(MainRole_Armature::attackOf(other)), other == c.pattern) << other;
        }
    }
    role->stopAttack();
    // A sum below zero picks no pattern at all; it is not raised to 0.
    role->firePowerLevel = -1;
    role->firePowerBonus = 0;
    role->swithAttack();
    for (int level = 0; level <= 9; ++level) EXPECT_FALSE(role->isScheduled(MainRole_Armature::attackOf(level)));

    // Warning, boss and coin phases hold fire; phase 4 does not.
    for (int phase : {1, 2, 3, 5, 4}) {
        // Phase 4 comes last, after four phases that held fire, so its success shows that firing
        // is decided anew from the current phase. The bonus is still 0 here, so level 2 means
        // attack2.
        role->stopAttack();
        role->firePowerLevel = 2;
        scene->battlePhase = phase;
        role->swithAttack();
        EXPECT_EQ(role->isScheduled(&MainRole_Armature::attack2), phase == 4) << phase;
    }
}

TEST_F(MainRoleTest, RageHalvesThePeriodForDiaolvLevelPlusFourSeconds) {
    struct Case {
        int period, ragePeriod, diaolv, frames;
    };
    // The rage period is the normal one halved in whole numbers: 5 gives 2 and 6 gives 3. The
    // length is (diaolv + 4) seconds at 60 frames: 0 gives 240 and 5 gives 540.
    for (Case c : {Case{5, 2, 0, 240}, Case{6, 3, 5, 540}}) {
        settings().setInt("diaolvLevel", c.diaolv);
        ProbeRole* role = probe();
        role->firePeriod = role->savedFirePeriod = c.period;
        role->swithAttack();
        // A volley comes every period + 1 frames, as the counter runs from 0 up to the period.
        // Three whole cycles (18 frames for period 5) leave the counter at 0 when rage begins.
        step(3 * (c.period + 1));
        role->baoZou();
        EXPECT_EQ(role->firePeriod, c.ragePeriod);
        // Volleys from before the change of rate are dropped, otherwise one gap would span both
        // rates. The same is done after rage ends.
        role->volleyFrames.clear();
        step(c.frames - 1);
        EXPECT_EQ(role->firePeriod, c.ragePeriod) << "still in rage one frame before the end";
        std::vector<int> rage = gaps(role);
        ASSERT_FALSE(rage.empty());
        for (int gap : rage) EXPECT_EQ(gap, c.ragePeriod + 1);
        step(1);
        EXPECT_EQ(role->firePeriod, c.period);
        EXPECT_TRUE(role->isScheduled(&MainRole_Armature::attack0)) << "rage's end restarts the pattern";
        role->volleyFrames.clear();
        step(4 * (c.period + 1));
        for (int gap : gaps(role)) EXPECT_EQ(gap, c.period + 1);
    }
}

TEST_F(MainRoleTest, RageWithTheCounterAheadFiresOnTheNextFrame) {
    ProbeRole* role = probe();
    role->swithAttack();
    step(12); // volleys on frames 6 and 12 of firing: the counter is 0 now
    role->volleyFrames.clear();
    step(4);
    // The counter at 4 is already past the rage period of 2. The volley must come as soon as the
    // counter is at or beyond the period; waiting for it to equal 2 would miss this frame.
    ASSERT_EQ(role->volleyCounter, 4);
    role->baoZou();
    uint64_t now = Director::instance().getFrameCount();
    step(1);
    ASSERT_FALSE(role->volleyFrames.empty());
    EXPECT_EQ(role->volleyFrames.front(), now + 1);
}

TEST_F(MainRoleTest, DyingInRageRestoresTheNormalRate) {
    settings().setInt("life", 3);
    ProbeRole* role = probe();
    // More than one life is needed here, so that this death leads to a respawn and not to the
    // revive offer.
    role->lives = 3;
    role->swithAttack();
    role->baoZou();
    role->collisionWithFatalBullet(1);
    EXPECT_EQ(role->state, MAINROLE_DEAD);
    EXPECT_EQ(role->firePeriod, 5);
    // A rage timer left running would go off during the next life and change its firing.
    EXPECT_FALSE(role->isScheduled(&MainRole_Armature::removeBaoZou));
    step(61); // the fade, then the respawn restarts the pattern
    EXPECT_EQ(role->state, MAINROLE_ALIVE);
    role->volleyFrames.clear();
    // At one volley every 6 frames, 30 frames hold exactly five volleys wherever the counter
    // stands at the start, hence four gaps.
    step(30);
    for (int gap : gaps(role)) EXPECT_EQ(gap, 6);
    EXPECT_EQ(gaps(role).size(), 4u);
}

TEST_F(MainRoleTest, TheAttackSoundAccompaniesEverySeventhVolley) {
    for (bool sound : {true, false}) {
        settings().setBool("sound", sound);
        ProbeRole* role = probe();
        audio_->clear();
        role->swithAttack();
        // 21 volleys at 6 frames each make three full groups of seven, so the sound falls on
        // volleys 7, 14 and 21, which are indexes 6, 13 and 20 below.
        step(6 * 21);
        ASSERT_EQ(role->volleyFrames.size(), 21u);
        std::vector<uint64_t> soundFrames;
        for (const auto& call : audio_->calls()) {
            if (call.kind == RecordingAudioBackend::Kind::PlayEffect && call.file == "sound/attack.mp3")
                soundFrames.push_back(call.frame);
        }
        // With sound off the 21 volleys above must still have been fired; just the sound is
        // missing.
        if (!sound) {
            EXPECT_TRUE(soundFrames.empty());
            continue;
        }
        ASSERT_EQ(soundFrames.size(), 3u);
        EXPECT_EQ(soundFrames[0], role->volleyFrames[6]);
        EXPECT_EQ(soundFrames[1], role->volleyFrames[13]);
        EXPECT_EQ(soundFrames[2], role->volleyFrames[20]);
    }
}

TEST_F(MainRoleTest, AOneHitShieldBreaksAtOnceAndTheCharacterBlinksThreeSeconds) {
    ProbeRole* role = probe();
    step(1);
    scene->useHuDun();
    ASSERT_TRUE(role->hasShield);
    Hudun* shield = role->shieldNode.get();
    EXPECT_EQ(shield->getParent(), role);
    EXPECT_EQ(shield->getLocalZOrder(), 10000);
    EXPECT_EQ(role->convertToWorldSpace(shield->getPosition()), role->getPosition()) << "the bubble is centred on the character";

    // The return value tells whether the hit counted: 0 when a shield took it, 1 when it killed.
    EXPECT_EQ(role->collisionWithFatalBullet(1), 0);
    EXPECT_FALSE(role->hasShield);
    EXPECT_EQ(shield->getParent(), nullptr);
    EXPECT_TRUE(role->invincible);
    // Being hit closes the character twice over: the flag is set and the scene's own test is
    // unscheduled. Both have to be undone when the blinking ends, or the character would stay
    // unhittable.
    EXPECT_FALSE(collisionsOn());
    EXPECT_EQ(role->getColor(), (Color3B{255, 0, 0}));
    ASSERT_TRUE(role->shieldBurst);
    EXPECT_EQ(scene->shieldCenter, role->getPosition());
    EXPECT_TRUE(scene->isScheduled(&MainScene::updateDunExplodeCollisionWithEnemyBullet));
    EXPECT_FLOAT_EQ(scene->shieldBar->getPercentage(), 0);

    step(6);
    EXPECT_EQ(role->getColor(), (Color3B{255, 255, 255}));
    step(30);
    EXPECT_FALSE(scene->isScheduled(&MainScene::updateDunExplodeCollisionWithEnemyBullet)) << "the ring is gone after 0.5 s";
    // Brings the total since the hit to 179 frames, the last moment checked before the 180-frame
    // blink is over. The two frames after it cover the end.
    step(179 - 36);
    EXPECT_TRUE(role->invincible);
    step(2);
    EXPECT_FALSE(role->invincible);
    EXPECT_TRUE(collisionsOn());
    EXPECT_EQ(role->state, MAINROLE_ALIVE);
    EXPECT_EQ(role->lives, settings().getInt("life"));
}

TEST_F(MainRoleTest, AStockedShieldIsSpentInsteadOfALife) {
    ProbeRole* role = probe();
    // Set after probe(), which empties the stock. No shield is worn here, so the hit has to be
    // paid from the stock, and the number on the HUD must follow.
    settings().setInt("hudunNum", 3);
    int lives = role->lives;
    EXPECT_EQ(role->collisionWithFatalBullet(1), 0);
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
    auto* label = dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(scene->hud, "LabelAtlas_hudun"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "2");
    EXPECT_TRUE(role->shieldBurst);
    EXPECT_TRUE(role->invincible);
    EXPECT_EQ(role->lives, lives);
    EXPECT_EQ(role->state, MAINROLE_ALIVE);
    // Waits out the three seconds of invincibility, so that the next hit meets a character open to
    // hits.
    step(182);
    EXPECT_FALSE(role->invincible);

    // With none in stock the hit counts.
    settings().setInt("hudunNum", 0);
    EXPECT_EQ(role->collisionWithFatalBullet(1), 1);
    EXPECT_EQ(role->state, MAINROLE_DEAD);
    EXPECT_EQ(role->collisionWithFatalBullet(1), 0) << "a dead character takes no hits";
}

TEST_F(MainRoleTest, QuickDeadKillsThroughShieldsAndStock) {
    ProbeRole* role = probe();
    settings().setInt("hudunNum", 3);
    step(1);
    scene->useHuDun();
    Hudun* shield = role->shieldNode.get();
    // Unlike a fatal bullet, this takes off the worn shield without a burst of protection and
    // leaves the stock at 3. The shield bar's timer has to stop with it, as the shield it measures
    // is gone.
    role->quickDead();
    EXPECT_EQ(role->state, MAINROLE_DEAD);
    EXPECT_FALSE(role->hasShield);
    EXPECT_EQ(shield->getParent(), nullptr);
    EXPECT_EQ(settings().getInt("hudunNum"), 3);
    EXPECT_FALSE(scene->isScheduled(&MainScene::removeHundunBar));
    EXPECT_FLOAT_EQ(scene->shieldBar->getPercentage(), 0);
}

TEST_F(MainRoleTest, DeathWithLivesLeftRespawnsRisingUntilATouch) {
    settings().setInt("life", 2);
    ProbeRole* role = probe();
    step(180);
    role->swithAttack();
    role->firePowerBonus = 2;
    // Puts a bullet in flight, so that the empty list checked after the death shows it was
    // cleared.
    MainRoleBullet1::create(scene, {240, 400}, 0, 15);
    EXPECT_EQ(role->collisionWithFatalBullet(1), 1);
    EXPECT_EQ(role->controllable, 0);
    EXPECT_EQ(role->firePowerBonus, 0);
    EXPECT_EQ(role->lives, 1);
    EXPECT_TRUE(scene->roleBulletList.empty());
    EXPECT_FALSE(collisionsOn());
    EXPECT_TRUE(scene->isPaused()) << "the scene's own timers wait";
    EXPECT_FALSE(scene->buttonHudun->isTouchEnabled());

    // The fade has to go on while the scene is paused, because its end is what revives the
    // character and resumes the scene.
    step(59);
    EXPECT_EQ(role->state, MAINROLE_DEAD);
    step(1); // the fade is over: placed at (240, 0) and revived
    EXPECT_EQ(role->state, MAINROLE_ALIVE);
    EXPECT_TRUE(role->invincible);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_TRUE(scene->buttonHudun->isTouchEnabled());
    EXPECT_EQ(role->controllable, 1);
    float y = role->getPositionY();
    EXPECT_FLOAT_EQ(y, 0) << "placed at the bottom; the rise starts with the next frame";
    step(10);
    EXPECT_FLOAT_EQ(role->getPositionY(), y + 40);

    // The next touch ends the rise and steers.
    Director::instance().touchBegan({100, 100});
    step(1);
    EXPECT_FALSE(role->isScheduled(&MainRole_Armature::move));
    // Steering is relative: the finger moves 10 points to the right, so the character goes from x
    // 240 to 250 and does not jump to the finger at 110.
    Director::instance().touchMoved({110, 100});
    EXPECT_FLOAT_EQ(role->getPositionX(), 250);
    float stopped = role->getPositionY();
    Director::instance().touchEnded({110, 100});
    // Lifting the finger doesn't bring the rise back; the character stays at the height where the
    // touch stopped it.
    step(5);
    EXPECT_FLOAT_EQ(role->getPositionY(), stopped);

    step(180);
    EXPECT_FALSE(role->invincible);
    EXPECT_TRUE(collisionsOn());

    // The last life: the death effect, then the revive offer after the 1 s fade.
    role->collisionWithFatalBullet(1);
    EXPECT_EQ(role->lives, 0);
    bool effect = false;
    for (Node* child : scene->getChildren()) effect |= dynamic_cast<mainRoleDead*>(child) != nullptr;
    EXPECT_TRUE(effect);
    step(62);
    EXPECT_TRUE(role->reviveOffer->isVisible());
    EXPECT_TRUE(isInReviveLayer);
}

TEST_F(MainRoleTest, TheRiseEndsAboveThreeHundred) {
    settings().setInt("life", 2);
    ProbeRole* role = probe();
    step(180);
    role->collisionWithFatalBullet(1);
    // The respawn comes on frame 60, which leaves 76 frames of rising. After 75 the character is
    // at exactly 300, which is not yet above it, so one more step takes it to 304 and ends the
    // rise.
    step(61 + 75); // 4 points a frame from (240, 0)
    EXPECT_FLOAT_EQ(role->getPositionY(), 304);
    EXPECT_FALSE(role->isScheduled(&MainRole_Armature::move));
}

TEST_F(MainRoleTest, TheReviveOfferRevivesWithThreeLivesOrEndsInTheLoseOverlay) {
    for (bool accept : {true, false}) {
        // With a single life the first death leads straight to the offer. Both settings are
        // written again on each pass, since declining the offer stores the money earned.
        settings().setInt("life", 1);
        settings().setInt("money", 0);
        ProbeRole* role = probe();
        step(180);
        role->collisionWithFatalBullet(1);
        step(62);
        // The reference keeps the offer alive after the character lets go of it, so its parent can
        // still be checked once the countdown has ended.
        RefPtr<ReviveLayerUI> offer(role->reviveOffer.get());
        ASSERT_TRUE(offer->isVisible());
        if (accept) {
            step(60);
            EXPECT_EQ(offer->reviveCount, 4);
            // Called directly in place of a press on the button. It gives three lives although the
            // setting says 1, and puts the character at (240, 0) as an ordinary respawn does.
            offer->getCallback();
            EXPECT_EQ(role->lives, 3);
            EXPECT_EQ(role->state, MAINROLE_ALIVE);
            EXPECT_FALSE(isInReviveLayer);
            EXPECT_FALSE(offer->isVisible());
            EXPECT_EQ(role->getPosition(), Vec2(240, 0));
            step(181);
            EXPECT_FALSE(role->invincible);
            EXPECT_TRUE(collisionsOn());
            continue;
        }
        // An amount set on the battle alone, so finding 321 in the settings afterwards proves that
        // losing saved it.
        scene->money = 321;
        step(6 * 60 + 1);
        EXPECT_EQ(offer->getParent(), nullptr);
        EXPECT_FALSE(role->reviveOffer);
        EXPECT_EQ(settings().getInt("life"), 1);
        EXPECT_EQ(settings().getInt("money"), 321);
        bool lost = false;
        for (Node* child : scene->getChildren()) lost |= dynamic_cast<LoseLayer*>(child) != nullptr;
        EXPECT_TRUE(lost);
    }
}

TEST_F(MainRoleTest, TheCatchAuraFollowsTheCharacter) {
    ProbeRole* role = probe();
    // The fly-in must be finished first, as the positions below are worked out from the character
    // standing at (240, 300).
    step(180);
    role->addChongjibo();
    ASSERT_TRUE(role->shockwaveSprite && role->shockwaveGlow);
    EXPECT_EQ(role->shockwaveSprite->getParent(), role);
    EXPECT_EQ(role->shockwaveGlow->getPosition(), Vec2(240, 400));
    // The catch box is centred on the character across and starts at its own height: x from 150 to
    // 330 and y from 300 to 561.
    Rect box = role->getChongjiboBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 240 - 90);
    EXPECT_FLOAT_EQ(box.getMinY(), 300);
    EXPECT_FLOAT_EQ(box.size.width, 180);
    EXPECT_FLOAT_EQ(box.size.height, 261);
    role->removeChongjibo();
    EXPECT_FALSE(role->shockwaveSprite);
}

} // namespace
