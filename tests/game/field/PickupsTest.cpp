// Props, their carriers and the dropped gems: construction, throw, bounce, magnet, homing,
// pickup and the coin each gem gives.
#include "game/field/BattleFixture.h"

#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "field/GemExplode.h"
#include "field/pickups/GemMove.h"
#include "field/pickups/Prop.h"
#include "field/pickups/PropCarrier.h"
#include "player/MainRole_Armature.h"

#include <cmath>
#include <cstdlib>

using namespace engine;
using gametest::BattleTest;

namespace {

class PickupsTest : public BattleTest {
protected:
    MainScene* scene = nullptr;
    MainRole_Armature* role = nullptr;

    // Builds the battle before each test, so the bodies start with a scene and a motionless
    // character at (240, 150). The armature must be registered before an owl can be created from
    // it.
    void SetUp() override {
        BattleTest::SetUp();
        LoadingScene::registerArmature(battleLoadingPass(1).last); // the owl
        scene = battle();
        ASSERT_TRUE(scene);
        role = scene->mainRole;
        ASSERT_TRUE(role);
        role->stopAllActions();
        role->unscheduleAllCallbacks();
        role->setPosition(240, 150);
    }
    /// A prop of `kind` thrown onto the scene at `at`, already bouncing.
    Prop* bouncingProp(int kind, Vec2 at) {
        // Prop::create leaves the prop off the scene, so it is added here. The throw is skipped by
        // setting the phase and scheduling move1 directly, both of which a real throw would bring
        // about at its end.
        Prop* prop = Prop::create(scene, kind);
        scene->addChild(prop, 10000);
        prop->setPosition(at);
        prop->phase = Prop::Phase::Bouncing;
        prop->schedule(&Prop::move1);
        return prop;
    }
    int sparkles() const {
        int n = 0;
        for (Node* child : scene->getChildren()) n += dynamic_cast<GemExplode*>(child) != nullptr;
        return n;
    }
    // Compares the exact class name, so derived types are not counted, unlike in the casts above.
    int count(const char* className) const {
        int n = 0;
        for (Node* child : scene->getChildren()) n += std::string(child->className()) == className;
        return n;
    }
};

TEST_F(PickupsTest, APropRollsTwoOrThreePointsEachWayAndJoinsPropListOffTheScene) {
    srand48(3);
    // n % 3 goes through the kinds 0, 1 and 2 over the 40 props. Each is listed in propList from
    // creation although it has no parent yet, so code that walks the list must expect props that
    // are off the scene.
    for (int n = 0; n < 40; ++n) {
        Prop* prop = Prop::create(scene, n % 3);
        ASSERT_TRUE(prop);
        EXPECT_TRUE(std::fabs(prop->velocity.x) == 2 || std::fabs(prop->velocity.x) == 3) << prop->velocity.x;
        EXPECT_TRUE(std::fabs(prop->velocity.y) == 2 || std::fabs(prop->velocity.y) == 3) << prop->velocity.y;
        EXPECT_TRUE(scene->propList.contains(prop));
        EXPECT_EQ(prop->getParent(), nullptr);
    }
    // Kinds outside 0 to 2 give null on both sides of the range.
    EXPECT_FALSE(Prop::create(scene, 3));
    EXPECT_FALSE(Prop::create(scene, -1));
}

TEST_F(PickupsTest, ABouncingPropTurnsAtTheScreenEdgesAndNeverLeaves) {
    role->setPosition(240, -400); // far from every prop: no magnet
    Prop* prop = bouncingProp(PROP_GONGJI, {478, 798});
    // The prop moves first and is tested afterwards. 478 + 3 = 481 is past 480, so x turns; 798 +
    // 2 = 800 is not past 800, so y keeps its direction until it reaches 802.
    prop->velocity = {3, 2};
    step(1);
    EXPECT_EQ(prop->getPosition(), Vec2(481, 800));
    EXPECT_EQ(prop->velocity, Vec2(-3, 2));
    step(1);
    EXPECT_EQ(prop->getPosition(), Vec2(478, 802));
    EXPECT_EQ(prop->velocity, Vec2(-3, -2));
    step(3000);
    EXPECT_TRUE(isChildOf(prop, scene));
    // The highest speed is 3 and the turn comes after the move, so a prop can stand up to 3 points
    // outside the 480 by 800 screen.
    EXPECT_GE(prop->getPositionX(), -3);
    EXPECT_LE(prop->getPositionX(), 483);
    EXPECT_GE(prop->getPositionY(), -3);
    EXPECT_LE(prop->getPositionY(), 803);
}

// The magnet measures from the point 26 above the character's origin; 150 is outside.
TEST_F(PickupsTest, TheMagnetTakesAPropJustInside150PointsOfTheAttractionPoint) {
    const Vec2 point = role->convertToWorldSpace(Prop::kMagnetPoint);
    Prop* outside = bouncingProp(PROP_GONGJI, point + Vec2{150, 0});
    Prop* inside = bouncingProp(PROP_GONGJI, point + Vec2{-149.9f, 0});
    outside->unschedule(&Prop::move1);
    inside->unschedule(&Prop::move1);
    // Called directly, with no frame stepped, so the distances are exactly those set above. 149.9
    // is taken and 150 is not. A prop that is taken leaves propList and changes to Homing.
    scene->attractProps();
    EXPECT_TRUE(scene->propList.contains(outside));
    EXPECT_EQ(outside->phase, Prop::Phase::Bouncing);
    EXPECT_FALSE(scene->propList.contains(inside));
    EXPECT_EQ(inside->phase, Prop::Phase::Homing);
}

TEST_F(PickupsTest, AnAttractedPropFliesTenPointsAFrameIntoTheCharacterAndTakesEffect) {
    // 100 across and 100 up is about 141 points away, inside the magnet's 150 but outside the
    // character's box, so the prop has to fly before it can be collected.
    Prop* prop = bouncingProp(PROP_GONGJI, role->convertToWorldSpace(Prop::kMagnetPoint) + Vec2{100, 100});
    ASSERT_FALSE(role->getMyBoundingBox().containsPoint(prop->getPosition()));
    // Picking the prop up removes it from the scene. This reference keeps it valid for the parent
    // check after the loop.
    RefPtr<Prop> keep(prop);
    const int bonus = role->firePowerBonus;
    settings().setBool("sound", true);
    step(1); // the magnet
    ASSERT_EQ(prop->phase, Prop::Phase::Homing);
    Vec2 before = prop->getPosition();
    // The first step only switched the phase; from this one on the prop covers 10 points a frame.
    // The 141 points therefore take about 15 frames, and the loop below allows 20.
    step(1);
    EXPECT_NEAR(prop->getPosition().distance(before), 10, 1e-3);
    EXPECT_LT(prop->getPosition().distance(role->getPosition()), before.distance(role->getPosition()));
    for (int n = 0; n < 20 && prop->getParent(); ++n) step(1);
    EXPECT_EQ(prop->getParent(), nullptr);
    EXPECT_EQ(role->firePowerBonus, bonus + 1);
    EXPECT_EQ(sparkles(), 1);
    EXPECT_EQ(audio_->timesPlayed("sound/getProp.mp3"), 1);
}

TEST_F(PickupsTest, LevelWithTheCharacterTheHomingStepIsSidewaysTowardIt) {
    for (float side : {1.f, -1.f}) {
        Prop* prop = bouncingProp(PROP_GONGJI, role->getPosition() + Vec2{side * 100, 0});
        prop->moveToMainRole();
        // One homing step by hand. The elapsed time of 0 does not matter, as the step is a fixed
        // 10 points: 100 to the side becomes 90, with no change in height. Both sides are tried
        // because the sign has to follow the character.
        prop->move(0);
        EXPECT_NEAR(prop->getPositionX(), role->getPositionX() + side * 90, 1e-3);
        EXPECT_NEAR(prop->getPositionY(), role->getPositionY(), 1e-3);
        prop->removeFromParentAndCleanup(true);
    }
}

struct PropEffectCase {
    int kind;
    const char* name;
};

class PropEffectTest : public PickupsTest, public ::testing::WithParamInterface<PropEffectCase> {
protected:
    /// What each kind changes: fire bonus, shield, bomb.
    std::tuple<int, bool, bool> effects() const { return {role->firePowerBonus, role->hasShield, scene->bombActive}; }
};

TEST_P(PropEffectTest, EachKindCallsItsOwnOperation) {
    const int kind = GetParam().kind;
    auto before = effects();
    Prop* prop = bouncingProp(kind, {100, 600});
    prop->collisionWithMainRole();
    auto after = effects();
    EXPECT_EQ(std::get<0>(after), std::get<0>(before) + (kind == PROP_GONGJI ? 1 : 0));
    // The shield may already be on when the test begins, so the old value is kept in the expected
    // result. The bomb below is treated the same way.
    EXPECT_EQ(std::get<1>(after), std::get<1>(before) || kind == PROP_HUDUN);
    EXPECT_EQ(std::get<2>(after), std::get<2>(before) || kind == PROP_DAZHAO);
    EXPECT_FALSE(isChildOf(prop, scene));
    EXPECT_EQ(sparkles(), 1);
}

// Dead (and out of control) the character gets nothing: no effect, sound or sparkle.
TEST_P(PropEffectTest, TouchedWhileTheCharacterIsDeadItVanishesWithoutEffect) {
    // Sound is switched on so that the silence checked at the end comes from the dead character
    // and not from the setting.
    settings().setBool("sound", true);
    role->state = MAINROLE_DEAD;
    role->controllable = 0;
    auto before = effects();
    Prop* prop = bouncingProp(GetParam().kind, {100, 600});
    prop->collisionWithMainRole();
    EXPECT_EQ(effects(), before);
    EXPECT_FALSE(isChildOf(prop, scene));
    EXPECT_FALSE(scene->propList.contains(prop));
    EXPECT_EQ(sparkles(), 0);
    EXPECT_EQ(audio_->timesPlayed("sound/getProp.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropEffectTest,
                         ::testing::Values(PropEffectCase{PROP_GONGJI, "firePower"}, PropEffectCase{PROP_HUDUN, "shield"},
                                           PropEffectCase{PROP_DAZHAO, "bomb"}),
                         [](const auto& p) { return std::string(p.param.name); });

// `throwX` is the mark the carrier has to pass before it throws. `throwMovement` is the movement
// it then plays, and -1 means that it is not checked.
struct CarrierCase {
    bool monkey;
    float throwX;
    int throwMovement;
};

class CarrierTest : public PickupsTest, public ::testing::WithParamInterface<CarrierCase> {
protected:
    PropCarrier* make(bool carrying) {
        return GetParam().monkey ? static_cast<PropCarrier*>(Monkey::create(scene, carrying))
                                 : maotouying::create(scene, carrying);
    }
};

TEST_P(CarrierTest, ThrowsItsPropsPastItsMarkThenLeavesAtTheEndOfItsPath) {
    const CarrierCase& c = GetParam();
    role->setPosition(240, -400); // no magnet
    scene->carriedPropTypes = {PROP_GONGJI, PROP_DAZHAO, PROP_HUDUN};
    // Three types are listed but the count is 2, so the carrier takes the first two and leaves the
    // shield out.
    scene->carriedPropCount = 2;
    RefPtr<PropCarrier> carrier(make(true));
    ASSERT_TRUE(carrier);
    // The monkey hangs on the scene itself and the owl on carrierLayer, so a search through the
    // scene's children finds monkeys but not owls.
    EXPECT_EQ(carrier->getParent(), c.monkey ? static_cast<Node*>(scene) : scene->carrierLayer);
    ASSERT_EQ(carrier->props.size(), 2u);
    RefPtr<Prop> first(carrier->props[0]), second(carrier->props[1]);
    EXPECT_EQ(first->kind, PROP_GONGJI);
    EXPECT_EQ(second->kind, PROP_DAZHAO);
    EXPECT_EQ(first->getParent(), carrier.get());
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.7f);
    // The carrier's frame check sees where its path put it in the frame before.
    int frames = 0;
    float before = carrier->getPositionX(), earlier = before;
    // `before` is the position ahead of the latest step and `earlier` the one a frame before that.
    // Carriers move left, so a throw in the first possible frame means `before` is past the mark
    // while `earlier` is not.
    while (!carrier->thrown && frames < 90) {
        earlier = before;
        before = carrier->getPositionX();
        step(1);
        ++frames;
    }
    ASSERT_TRUE(carrier->thrown);
    EXPECT_LT(before, c.throwX);
    EXPECT_GE(earlier, c.throwX);
    if (c.throwMovement >= 0) {
        EXPECT_EQ(carrier->getAnimation()->getCurrentMovementIndex(), c.throwMovement);
    }
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getLocalZOrder(), 10000);
    EXPECT_EQ(first->phase, Prop::Phase::Thrown);
    const Vec2 thrownAt = first->getPosition();
    step(30);
    // The throw carries the prop down 100 points within the 30 frames. It may have bounced for a
    // frame by then, at up to 3 points, hence the tolerance of 3.01.
    EXPECT_NEAR(first->getPositionY(), thrownAt.y - 100, 3.01);
    EXPECT_EQ(first->phase, Prop::Phase::Bouncing);
    // Brings the total to 91 steps however many the throw took. With 40 before it, 40 + 30 + 21 =
    // 91, one past the carrier's path of 90 frames.
    step(90 - frames - 30 + 1);
    EXPECT_EQ(carrier->getParent(), nullptr);
    EXPECT_TRUE(scene->propList.contains(first.get()));
}

TEST_P(CarrierTest, PropsStillCarriedLeaveWithTheCarrierAndThePropList) {
    scene->carriedPropTypes = {PROP_HUDUN, 0, 0};
    scene->carriedPropCount = 1;
    RefPtr<PropCarrier> carrier(make(true));
    RefPtr<Prop> prop(carrier->props[0]);
    // Leaving before the throw takes the carried prop off propList as well. If it stayed listed,
    // the magnet would still be offered a prop that left with its carrier.
    carrier->removeSelf();
    EXPECT_EQ(carrier->getParent(), nullptr);
    EXPECT_FALSE(scene->propList.contains(prop.get()));
}

TEST_P(CarrierTest, AnEmptyCarrierCarriesNothingAndPlaysItsOtherMovement) {
    const size_t props = scene->propList.size();
    // A count of 3 is set to show that it is ignored: a carrier made with `false` takes no props
    // and adds nothing to propList.
    scene->carriedPropCount = 3;
    RefPtr<PropCarrier> carrier(make(false));
    EXPECT_TRUE(carrier->props.empty());
    EXPECT_EQ(scene->propList.size(), props);
    EXPECT_EQ(carrier->getAnimation()->getCurrentMovementIndex(), carrier->kind().emptyMovement);
    step(91);
    EXPECT_EQ(carrier->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierTest, ::testing::Values(CarrierCase{true, 380, 1}, CarrierCase{false, 240, -1}),
                         [](const auto& p) { return std::string(p.param.monkey ? "Monkey" : "Owl"); });

TEST_F(PickupsTest, ASpawnerSendsFiveCarriersAndOnlyTheFifthCarriesProps) {
    scene->carriedPropTypes = {PROP_GONGJI, 0, 0};
    scene->carriedPropCount = 1;
    scene->schedule(&MainScene::addMonkey, 0.2f);
    int carrying = 0, empty = 0;
    // One carrier every 0.2 s is one in 12 frames, so the fifth comes at frame 60. 70 steps leave
    // some room and stop before a sixth at frame 72.
    for (int n = 0; n < 70; ++n) {
        step(1);
        for (Node* child : scene->getChildren()) {
            auto* monkey = dynamic_cast<Monkey*>(child);
            // A monkey stays on the scene for many frames. The tag 99 marks those already counted,
            // so each adds to one of the totals once.
            if (!monkey || monkey->getTag() == 99) continue;
            monkey->setTag(99);
            (monkey->carriesProps ? carrying : empty) += 1;
        }
    }
    EXPECT_EQ(empty, 4);
    EXPECT_EQ(carrying, 1);
    // The counter returns to 0 with the fifth carrier, ready for the next round of five.
    EXPECT_EQ(scene->monkeyCount, 0);
}

TEST_F(PickupsTest, ADroppedGemBurstsUpThenFallsFivePointsAFrameAndIsWorthOneCoin) {
    srand48(11);
    for (int kind = 1; kind <= 3; ++kind) {
        GemMove* gem = GemMove::create(scene, {100, 500}, kind);
        ASSERT_TRUE(gem);
        EXPECT_EQ(gem->value, 1);
        // The drawing order is 2305 less the drop height, here 1805.
        EXPECT_EQ(gem->getLocalZOrder(), 2305 - 500);
        EXPECT_FLOAT_EQ(gem->getScaleX(), 0.7f);
        // The upward part of the burst lies from 150 up to but not including 250, and the sideways
        // part stays under 100 either way.
        EXPECT_GE(gem->burst.y, 150);
        EXPECT_LT(gem->burst.y, 250);
        EXPECT_LT(std::fabs(gem->burst.x), 100);
    }
    EXPECT_FALSE(GemMove::create(scene, {100, 500}, 0));
    EXPECT_FALSE(GemMove::create(scene, {100, 500}, 4));
}

TEST_F(PickupsTest, EveryGemKindGivesOneCoinAndItsOwnSound) {
    settings().setBool("sound", true);
    for (int kind = 1; kind <= 3; ++kind) {
        const int money = scene->money;
        GemMove* gem = GemMove::create(scene, {100, 500}, kind);
        // Called directly, so the gem counts as picked up although it is nowhere near the
        // character.
        gem->collisionWithMainRole();
        EXPECT_EQ(scene->money, money + 1);
        EXPECT_EQ(audio_->timesPlayed(Gem::soundOf(kind)), 1);
    }
    // One sparkle for each gem. All three are still there because no frame has been stepped to end
    // them.
    EXPECT_EQ(sparkles(), 3);
}

TEST_F(PickupsTest, AFallingGemIsCollectedOnContactOrLostBelowTheScreen) {
    const int money = scene->money;
    GemMove* caught = GemMove::create(scene, role->getPosition() + Vec2{0, -200}, 1);
    // Ends the burst, so the gem falls from the spot chosen next and not from wherever the burst
    // would have taken it.
    caught->stopAllActions();
    caught->setPosition(role->getPosition() + Vec2{0, 60});
    caught->schedule(&Gem::moveStraightMoving);
    role->setPosition(role->getPosition()); // the character stays put
    // 60 points at 5 a frame need at most 12 frames, so 40 are more than enough for the gem to
    // reach the character.
    step(40);
    EXPECT_EQ(scene->money, money + 1);
    EXPECT_EQ(count("GemMove"), 0);

    role->setPosition(400, 600); // out of the way
    RefPtr<GemMove> missed(GemMove::create(scene, {100, 300}, 2));
    step(19); // the burst is over after 18 frames
    EXPECT_TRUE(missed->falling);
    const float y = missed->getPositionY();
    step(1);
    EXPECT_FLOAT_EQ(missed->getPositionY(), y - 5);
    int frames = 0;
    while (missed->getParent() && frames < 400) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(missed->getParent(), nullptr);
    // The gem goes in the first frame that finds it below -100. As it falls 5 at a time, it cannot
    // be lower than -105.
    EXPECT_LT(missed->getPositionY(), -100);
    EXPECT_GE(missed->getPositionY(), -105);
    EXPECT_EQ(scene->money, money + 1);
}

} // namespace

namespace {

TEST_F(PickupsTest, AKilledEnemyDropsARealGemOfKindOneOrTwo) {
    Enemy_Armature* enemy = scene->spawnEnemy("Enemy_AnimalArmature3");
    ASSERT_TRUE(enemy);
    step(5);
    // The damage is far above any hit points, and the returned true confirms the kill. Without a
    // kill the loop below would wait for a gem in vain.
    ASSERT_TRUE(enemy->collisionWithFatalBullet(1000000));
    GemMove* gem = nullptr;
    // The gem does not have to come in the frame of the kill, so up to 300 frames are allowed. The
    // loop ends as soon as one is found.
    for (int n = 0; n < 300 && !gem; ++n) {
        step(1);
        for (Node* child : scene->getChildren()) {
            if (auto* g = dynamic_cast<GemMove*>(child)) gem = g;
        }
    }
    ASSERT_TRUE(gem);
    EXPECT_TRUE(gem->kind == 1 || gem->kind == 2) << gem->kind;
    EXPECT_EQ(gem->value, 1);
}

} // namespace
