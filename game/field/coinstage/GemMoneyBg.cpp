// The coin car's gems: the burst, the fast fall and the catch.
#include "field/coinstage/GemMoneyBg.h"

#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "field/GemExplode.h"
#include "field/coinstage/GemMoneyContinue.h"
#include "field/coinstage/MoneyCar.h"
#include "player/MainRole_Armature.h"

using namespace engine;

namespace {

// Moves the gems of the coin car and keeps the catch streak. A gem first bursts away from the car
// by an action, then moveStraightMoney drops it each frame until it is caught or leaves the
// screen. Two counts work together: the scene's moneyCatchCount decides how the car throws, and
// the badge shows the streak. They rise and reset together until the streak reaches seven; after
// that only the scene's count grows.
GemMoneyContinue* badgeOf(const MainScene& scene) {
    return dynamic_cast<GemMoneyContinue*>(scene.moneyContinueBadge.get());
}

} // namespace

GemMoneyBg* GemMoneyBg::create(MainScene* scene, const Vec2& position, int kind) {
    if (!animationOf(kind)) return nullptr;
    return initAndAutorelease(new GemMoneyBg(scene, position, kind));
}

bool GemMoneyBg::init() {
    if (!Gem::init()) return false;
    setLocalZOrder(kZOrder);
    setScale(0.7f);
    // A ring behind the gem tells the car's gems from the ones enemies drop.
    if (Sprite* ring = Sprite::create("gemMoney_ring.png")) {
        ring->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(ring, -1);
    }
    // The burst goes 0 to 99 points sideways and 50 to 199 up, and every second draw on average is
    // mirrored to the left. A draw of 40 and 70 gives (40, 120) or (-40, 120).
    const float sideways = float(Random::next() % 100);
    burst = {sideways, float(50 + Random::next() % 150)};
    if (Random::next() % 2 == 0) burst.x = -sideways;
    // The fall is scheduled only after the 0.3 s burst, so a gem cannot be caught or missed while
    // it is still flying out.
    runAction(
        Sequence::create(MoveBy::create(0.3f, burst), CallFunc::create([this] { schedule(&GemMoneyBg::moveStraightMoney); })));
    return true;
}

void GemMoneyBg::moveStraightMoney(float) {
    falling = true;
    setPositionY(getPositionY() - kFallStep);
    MainRole_Armature* role = scene->mainRole;
    // The catch is tested before the lower edge, so a gem that meets both conditions in one frame
    // counts as caught.
    if (role && role->getMyBoundingBox().containsPoint(getPosition())) {
        collisionWithMainRole_money();
    } else if (getPositionY() < 0) {
        // At seven the streak is locked: a miss no longer resets it and the showers last until the
        // car leaves.
        if (scene->moneyCatchCount < MoneyCar::kStreakForShower) {
            if (GemMoneyContinue* badge = badgeOf(*scene)) badge->resetStreak();
            scene->moneyCatchCount = 0;
        }
        removeFromParentAndCleanup(true);
    }
}

void GemMoneyBg::collisionWithMainRole_money() {
    if (getSetting(BoolSetting::sound)) AudioEngine::shared().playEffect(soundOf(kind));
    GemMoneyContinue* badge = badgeOf(*scene);
    // The badge is raised before the scene's count. With the count at 6 the badge goes to 7 and
    // the count follows; at the next catch the count becomes 8 and the badge stays at 7.
    if (scene->moneyCatchCount < MoneyCar::kStreakForShower && badge) badge->numAdd();
    ++scene->moneyCatchCount;
    if (scene->moneyCatchCount == 1 && badge) badge->setVisible(true);
    // Equality makes this happen once, as the count is not reset by misses from here on.
    if (scene->moneyCatchCount == MoneyCar::kStreakForShower) scene->removeTishi();
    GemExplode::create(scene, getPosition());
    scene->addMoney(value);
    removeFromParentAndCleanup(true);
}
