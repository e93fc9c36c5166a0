// What every character shares: firing, rage, hits, shields, death and respawn.
#include "player/MainRole_Armature.h"

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RemoveSelf.h"
#include "actions/Repeat.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "app/SettingsKeys.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "battle/MainScene.h"
#include "battle/ReviveLayer.h"
#include "battle/ReviveLayerUI.h"
#include "cache/AnimationCache.h"
#include "field/bullet_explode1.h"
#include "player/Hudun.h"
#include "player/MainRoleRoster.h"
#include "player/mainRoleDead.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <array>

using namespace engine;

namespace {

// Reads the setting at each call, so switching sound off takes effect at once. playSound() instead
// uses soundOn, which initRole() reads once.
void effectIfSound(const char* file) {
    if (getSetting(BoolSetting::sound)) AudioEngine::shared().playEffect(file);
}

// The position in the table is the fire level, so the order matters. stopAttack() also walks this
// table, so an attack missing here would go on running after a stop.
constexpr std::array<void (MainRole_Armature::*)(float), 10> kAttacks = {
    &MainRole_Armature::attack0, &MainRole_Armature::attack1, &MainRole_Armature::attack2, &MainRole_Armature::attack3,
    &MainRole_Armature::attack4, &MainRole_Armature::attack5, &MainRole_Armature::attack6, &MainRole_Armature::attack7,
    &MainRole_Armature::attack8, &MainRole_Armature::attack9,
};

/// One sprite running the cached frame animation `name`.
Sprite* animatedSprite(const char* name) {
    Sprite* sprite = Sprite::create();
    // A name that is not in the cache leaves a sprite without a picture or action, so callers can
    // place and add the result either way.
    if (Animation* animation = AnimationCache::shared().getAnimation(name)) sprite->runAction(Animate::create(animation));
    return sprite;
}

} // namespace

void (MainRole_Armature::*MainRole_Armature::attackOf(int level))(float) {
    // Out-of-range levels are pulled to the nearest end: -1 gives attack0.
    return kAttacks[size_t(std::clamp(level, 0, kMaxFireLevel))];
}

bool MainRole_Armature::initRole(const MainRoleCharacter& character) {
    // On failure nothing has been added to the scene or panel yet, so the caller has nothing to
    // undo there.
    if (!Armature::init(character.armature)) return false;
    animation = getAnimation();
    firePowerLevel = getSetting(IntSetting::weiliLevel);
    lives = getSetting(IntSetting::life);
    soundOn = getSetting(BoolSetting::sound);
    if (scene) {
        setPosition(240, -200);
        scene->addChild(this, 1503);
        animation->play("run");
        // The character starts below the screen and rises 500 points in three seconds to its
        // battle position.
        runAction(MoveTo::create(3, {240, 300}));
        // The offer is made hidden at the start and only held here; setState() runs it when the
        // last life is lost.
        ReviveLayerUI* offer = ReviveLayerUI::create(scene);
        offer->setVisible(false);
        reviveOffer = offer;
    } else {
        setPosition(240, 100);
        previewParent->addChild(this, 1503);
        animation->play("run");
    }
    // Both fields start equal because stopAttack() copies the saved period back, even if rage
    // never happened.
    firePeriod = savedFirePeriod = scene ? character.firePeriod : character.previewFirePeriod;
    tailLeft = animatedSprite(character.tailAnimation);
    tailRight = animatedSprite(character.tailAnimation);
    for (auto [tail, at] : {std::pair{tailLeft, character.tailLeft}, std::pair{tailRight, character.tailRight}}) {
        // The roster gives places in armature space, while children are placed in content space.
        tail->setPosition(armatureToContent(at));
        tail->setScale(scene ? character.tailScale : character.previewTailScale);
        addChild(tail, scene ? character.tailZ : character.previewTailZ);
    }
    return true;
}

std::vector<Rect> MainRole_Armature::getBoundingRect() {
    // The rectangles belong to the scene, so a preview has nothing that can be hit.
    return scene ? scene->roleRects : std::vector<Rect>{};
}

void MainRole_Armature::setParticleVisible(bool visible) {
    if (tailLeft) tailLeft->setVisible(visible);
    if (tailRight) tailRight->setVisible(visible);
}

int MainRole_Armature::fireLevel() const {
    // Only the bonus is cleared on death, so a respawned character falls back to the level it
    // brought into the battle.
    return std::min(firePowerLevel + firePowerBonus, kMaxFireLevel);
}

// --- firing ----------------------------------------------------------------------------------

void MainRole_Armature::swithAttack() {
    // Only a battle can hold fire; a preview has no scene and goes straight on.
    if (scene && scene->holdsFire()) return;
    int level = fireLevel();
    // A negative level means no firing. It has to be caught here, because attackOf() would turn it
    // into level 0.
    if (level < 0) return;
    // The attack is picked once, at this moment. A level that changes later takes effect only when
    // firing is stopped and started again.
    schedule(attackOf(level));
}

void MainRole_Armature::stopAttack() {
    // Stopping also ends rage: the normal period returns here and the rage timer is cancelled
    // below.
    firePeriod = savedFirePeriod;
    // Which attack is running is not remembered, so all ten are unscheduled.
    for (auto attack : kAttacks) unschedule(attack);
    unschedule(&MainRole_Armature::removeBaoZou);
}

void MainRole_Armature::stopAttackAndRecoverGongsu() {
    stopAttack();
    // revive() reads this flag, so after this call a respawn does not start firing by itself.
    attackEnabled = false;
}

bool MainRole_Armature::volleyDue() {
    // With a firePeriod of 6, six calls return false and the seventh fires. A shorter period
    // applies from the next call, since the counter is compared afresh each time.
    if (++volleyCounter <= firePeriod) return false;
    volleyCounter = 0;
    return true;
}

void MainRole_Armature::playSound() {
    if (!soundOn) return;
    // The counter is compared before it grows, so calls one to six see 0 to 5 and the seventh
    // plays the sound: one sound for seven volleys.
    if (soundVolleyCounter++ >= 6) {
        soundVolleyCounter = 0;
        AudioEngine::shared().playEffect("sound/attack.mp3");
    }
}

void MainRole_Armature::baoZou() {
    // The period must be saved before it is halved, or stopAttack() would have no normal value to
    // return to. The halving drops fractions: 5 becomes 2, so volleys come every 3rd frame instead
    // of every 6th.
    savedFirePeriod = firePeriod;
    firePeriod /= 2;
    // A setting of 3 gives 3 + 4 = 7 seconds of rage.
    scheduleOnce(&MainRole_Armature::removeBaoZou, float(getSetting(IntSetting::diaolvLevel) + 4));
}

void MainRole_Armature::removeBaoZou(float) {
    stopAttack();
    // Starting again reads the fire level afresh, so a bonus gained during rage counts from here.
    swithAttack();
    firePeriod = savedFirePeriod;
}

// --- hits and shields ------------------------------------------------------------------------

int MainRole_Armature::collisionWithFatalBullet(int damage) {
    if (state == MAINROLE_DEAD || !scene) return 0; // a preview never takes hits
    effectIfSound("sound/yun.mp3");
    setColor({255, 0, 0});
    scheduleOnce(&MainRole_Armature::resetColor, 0.1f);

    if (hasShield) {
        ++shieldHits;
        // A shield counts hits, not damage. With a capacity of 3 the first two hits leave 2 and 1
        // and play the shield's reaction; the third leaves 0 and has the scene remove the bar.
        if (shieldCapacity - shieldHits > 0) {
            if (Hudun* shield = shieldNode.get()) shield->wudi();
        } else {
            scene->removeHundunBar(0);
        }
        scene->unschedule(&MainScene::updateCollisionWithMainRole);
        // The flag makes removeHudun() choose mainRoleWudi2(), whose blink does not clear it.
        invincible = true;
        return 0;
    }
    int stocked = getSetting(IntSetting::hudunNum);
    // Without an active shield, one from the stock absorbs the whole hit. The count is saved and
    // shown before the burst, and the flag set below lasts until mainRoleWudi() finishes blinking.
    if (stocked > 0) {
        setSetting(IntSetting::hudunNum, stocked - 1);
        scene->showShieldCount(stocked - 1);
        huDunExplode();
        invincible = true;
        mainRoleWudi();
        return 0;
    }
    damageTaken += damage;
    // Damage adds up over hits: with 3 hitPoints, hits of 2 and 2 bring it to 4 and kill on the
    // second. Only this path returns 1.
    if (damageTaken >= hitPoints) {
        setState(MAINROLE_DEAD);
        return 1;
    }
    return 0;
}

void MainRole_Armature::resetColor(float) {
    setColor({255, 255, 255});
}

void MainRole_Armature::quickDead() {
    if (!scene) return;
    effectIfSound("sound/yun.mp3");
    // This death ignores the shield's remaining hits and the stock, so an active shield and its
    // bar are taken away before the state changes.
    if (hasShield) {
        if (Hudun* shield = shieldNode.get()) shield->removeFromParent();
        shieldNode.reset();
        scene->quickDeadRemoveHundunBar();
    }
    hasShield = false;
    setState(MAINROLE_DEAD);
}

Rect MainRole_Armature::getMyBoundingBox() const {
    // The position marks the anchor, so the anchor offset is subtracted to reach the lower left
    // corner: position (240, 300) with an anchor at (50, 40) gives (190, 260). Scale is not
    // applied.
    return Rect(getPosition() - getAnchorPointInPoints(), getContentSize());
}

void MainRole_Armature::addHudun(Hudun* shield, int capacity) {
    shieldNode = shield;
    shield->setPosition(armatureToContent({0, 0})); // centred on the character
    addChild(shield, 10000);
    hasShield = true;
    shieldCapacity = capacity;
    // A new shield starts with its full capacity, whatever the previous one had absorbed.
    shieldHits = 0;
}

void MainRole_Armature::removeHudun() {
    huDunExplode();
    // Chooses the blink by the current flag: mainRoleWudi() clears it at the end, mainRoleWudi2()
    // leaves it as it is.
    if (invincible) {
        mainRoleWudi2();
    } else {
        mainRoleWudi();
    }
    if (Hudun* shield = shieldNode.get()) shield->removeFromParent();
    shieldNode.reset();
    hasShield = false;
}

void MainRole_Armature::huDunExplode() {
    // The centre is stored once, so the ring stays where it burst while the character moves on.
    // The method needs a scene and is not for previews.
    scene->shieldCenter = getPosition();
    Sprite* burst = Sprite::create("dunExplode.png");
    shieldBurst = burst;
    if (!burst) return;
    burst->setPosition(scene->shieldCenter);
    scene->addChild(burst, 8001);
    // Enemy bullets are tested against the ring only while it grows, half a second; the callback
    // below ends the test before the sprite is removed.
    scene->schedule(&MainScene::updateDunExplodeCollisionWithEnemyBullet);
    // The ring runs on the scene: it reaches the character only while the character lives.
    MainScene* battle = scene;
    WeakPtr<MainRole_Armature> self(this);
    burst->runAction(Sequence::create(ScaleTo::create(0.5f, 2.0f), CallFunc::create([self, battle] {
                                          battle->unschedule(&MainScene::updateDunExplodeCollisionWithEnemyBullet);
                                          if (MainRole_Armature* role = self.get()) role->shieldBurst.reset();
                                      }),
                                      RemoveSelf::create()));
}

FiniteTimeAction* MainRole_Armature::blinkAction() {
    // Fifteen rounds of 0.1 + 0.1 seconds make three seconds. Each round ends with the fade in, so
    // the character is left visible.
    return Repeat::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f)), 15);
}

void MainRole_Armature::blink(std::function<void()> done) {
    runAction(Sequence::create(blinkAction(), CallFunc::create(std::move(done))));
}

void MainRole_Armature::mainRoleWudi() {
    // Collision checks are off for the whole blink and come back, together with the cleared flag,
    // when it ends.
    scene->unschedule(&MainScene::updateCollisionWithMainRole);
    blink([this] {
        scene->schedule(&MainScene::updateCollisionWithMainRole);
        invincible = false;
    });
}

void MainRole_Armature::mainRoleWudi2() {
    scene->unschedule(&MainScene::updateCollisionWithMainRole);
    blink([this] { scene->schedule(&MainScene::updateCollisionWithMainRole); });
}

// --- death and respawn -----------------------------------------------------------------------

void MainRole_Armature::setState(MainRole_state newState) {
    // Only firing starts here; the rest of a respawn is done by revive(), which sets the state
    // itself.
    if (newState == MAINROLE_ALIVE) {
        state = MAINROLE_ALIVE;
        swithAttack();
        return;
    }
    state = MAINROLE_DEAD;
    // Cleared before any respawn, so when revive() starts firing again the level is computed
    // without the bonus.
    firePowerBonus = 0;
    controllable = 0;
    firePeriod = savedFirePeriod;
    invincible = false;
    scene->GameOver();
    stopAttack();
    // The blast is added to the scene at the place of death, so it does not fade or move with the
    // character. Without one, dying simply continues.
    if (bullet_explode1* blast = bullet_explode1::create(getPosition(), "particle/baozhaSmall.plist")) scene->addChild(blast, 10);
    setColor({255, 255, 255});
    setParticleVisible(false);
    scene->setAllEnable(false);

    // livesBefore still includes the life being lost: 1 means it was the last, so lives is now 0
    // and the revive offer follows; with 3, two remain and the character respawns.
    int livesBefore = lives--;
    if (livesBefore == 1) {
        mainRoleDead::create(scene);
        runAction(Sequence::create(FadeOut::create(1), CallFunc::create([this] {
                                       // The offer is weighed only after the one-second fade, and
                                       // may be gone by then, hence the check.
                                       if (ReviveLayerUI* offer = reviveOffer.get()) offer->runMyAction();
                                       scene->setLabelLife();
                                   })));
        return;
    }
    scene->setLabelLife();
    // The order matters: the character is moved to the bottom while invisible, and only then does
    // revive() start the rise from there. The three-second blink runs during the rise, and hits
    // count again only after it.
    runAction(Sequence::create(FadeOut::create(1), Place::create({240, 0}), CallFunc::create([this] { revive(); }), blinkAction(),
                               CallFunc::create([this] { endRespawnBlink(); })));
}

void MainRole_Armature::endRespawnBlink() {
    invincible = false;
    scene->schedule(&MainScene::updateCollisionWithMainRole);
    // Makes sure the character ends fully opaque.
    runAction(FadeIn::create(0.1f));
}

void MainRole_Armature::revive() {
    // Stays set until endRespawnBlink(), which both ways of respawning must reach.
    invincible = true;
    state = MAINROLE_ALIVE;
    scene->setAllEnable(true);
    scene->resume();
    ReviveLayer::create(scene);
    schedule(&MainRole_Armature::move);
    animation->playWithIndex(0);
    setParticleVisible(true);
    controllable = 1;
    // Firing resumes only if it was not switched off by stopAttackAndRecoverGongsu() and the scene
    // allows it.
    if (attackEnabled && !scene->holdsFire()) swithAttack();
}

void MainRole_Armature::move(float) {
    setPositionY(getPositionY() + riseSpeed);
    // The limit is passed, not met exactly: from 0 with a riseSpeed of 5, frame 60 reaches 300 and
    // frame 61 ends the rise at 305.
    if (getPositionY() > 300) unschedule(&MainRole_Armature::move);
}

void MainRole_Armature::reviveAndRunAction() {
    revive();
    // The rise scheduled by revive() first runs on a later frame, so it starts from this position.
    setPosition(240, 0);
    blink([this] { endRespawnBlink(); });
}

// --- the coin stage's catch aura -------------------------------------------------------------

void MainRole_Armature::addChongjibo() {
    Sprite* aura = animatedSprite("chongjiboAnimation");
    aura->setPosition(armatureToContent({-5, -65}));
    // The aura is a child and follows the character, while the glow below is put on the scene at a
    // fixed place. They have different parents, so both handles are kept for removeChongjibo().
    addChild(aura, 10001);
    shockwaveSprite = aura;
    Armature* glow = Armature::create("ZQV_Effect_chongjiGuang_Armature");
    shockwaveGlow = glow;
    if (glow) {
        glow->getAnimation()->playWithIndex(0);
        glow->setPosition(240, 400);
        scene->addChild(glow, 10001);
    }
}

void MainRole_Armature::removeChongjibo() {
    // Either node may already be gone, so each is checked. Both handles are cleared at the end,
    // and a second call does nothing.
    if (Sprite* aura = shockwaveSprite.get()) aura->removeFromParentAndCleanup(true);
    if (Armature* glow = shockwaveGlow.get()) glow->removeFromParentAndCleanup(true);
    shockwaveSprite.reset();
    shockwaveGlow.reset();
}

Rect MainRole_Armature::getChongjiboBoundingBox() const {
    // The box is 180 wide and starts 90 to the left, so it is centred on the character and reaches
    // 261 upward. The transform then carries it into the parent's space, including the character's
    // position and scale.
    Vec2 corner = armatureToContent({-90, 0});
    return getNodeToParentTransform().applyToRect(Rect(corner.x, corner.y, 180, 261));
}
