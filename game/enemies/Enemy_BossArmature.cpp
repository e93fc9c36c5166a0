// The machinery every concrete enemy uses: entry, arrival, wandering, attack clock, damage, HP
// bars, death and the gem.
#include "enemies/Enemy_BossArmature.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "base/Random.h"
#include "base/WeakPtr.h"
#include "battle/MainScene.h"
#include "enemies/bosses/BossVsLayer.h"
#include "field/EnemyExplode.h"
#include "field/pickups/GemMove.h"
#include "scene/LabelAtlas.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

#include <cstdlib>
#include <string>

using namespace engine;

// setState must follow initEnemy, because entering ENEMY_ENTER plays "run" on the animation that
// initEnemy stores. spawnX is kept for later: it selects the band in which the enemy wanders.
bool Enemy_BossArmature::initBossArmature(const std::string& armatureName, int kind, int x) {
    if (!initEnemy(armatureName)) return false;
    arrivalKind = kind;
    spawnX = x;
    setLocalZOrder(5);
    setState(ENEMY_ENTER);
    return true;
}

// --- entry and arrival ---------------------------------------------------------------------

void Enemy_BossArmature::move(float) {
    setPosition(getPositionX() + speedX, getPositionY() + speedY);
    // Arrival needs y strictly below stopY: with a stop height of 500 the enemy flies on at
    // exactly 500. speedY must be negative for this to be reached.
    if (!(float(stopY) > getPositionY())) return;
    unschedule(&Enemy_BossArmature::move);
    // Kind 0 starts to wander and attack at once, kind 1 does so after its speech bubble, and
    // other kinds go to bossArrived() and stay in ENEMY_ENTER for now.
    switch (arrivalKind) {
    case 0:
        switchCallBack();
        setState(ENEMY_ATTACK);
        break;
    case 1:
        speak({0, 0}, 10000, 1, true, [this] {
            switchCallBack();
            setState(ENEMY_ATTACK);
        });
        break;
    default:
        bossArrived();
        break;
    }
}

void Enemy_BossArmature::bossArrived() {
    BossVsLayer::create(scene);
}

// `released` runs after two seconds even when the bubble's picture is missing. The wait is an
// action on this enemy, so a stopAllActions() in that time drops the release with it.
void Enemy_BossArmature::speak(const Vec2& at, int z, float scale, bool clearsPhase, std::function<void()> released) {
    Sprite* bubble = Sprite::createWithSpriteFrameName("smallBossSpeak" + std::to_string(scene->passIndex) + ".png");
    if (bubble) {
        bubble->setPosition(at);
        bubble->setScale(scale);
        addChild(bubble, z);
    }
    // Held weakly, as the bubble may be gone by the time the delay ends.
    WeakPtr<Sprite> shown(bubble);
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([this, shown, clearsPhase, released] {
                                   if (Sprite* b = shown.get()) b->removeFromParentAndCleanup(true);
                                   scene->setAllEnable(true);
                                   if (clearsPhase) scene->battlePhase = 0;
                                   scene->restartMainRoleAttack();
                                   released();
                               })));
}

// --- wandering -------------------------------------------------------------------------------

int Enemy_BossArmature::bandLow(int spawn, int width) {
    // With width 100, a spawn x above 240 gives a band of 290 to 379, exactly 240 gives 100 to
    // 379, and below 240 gives 100 to 189. These bounds repeat the ranges of the three callBack
    // methods, so they must change together.
    return width / 2 + (spawn > 240 ? 240 : 50);
}

int Enemy_BossArmature::bandHigh(int spawn, int width) {
    int span = spawn == 240 ? 380 - width : 190 - width;
    return bandLow(spawn, width) + span - 1;
}

void Enemy_BossArmature::switchCallBack() {
    if (spawnX > 240)
        callBackRight();
    else if (spawnX == 240)
        callBackCenter();
    else
        callBackLeft();
}

// Passes itself on as the next step, so the wandering goes on until the enemy's actions are
// stopped. The width must stay below 380 here, and below 190 in the left and right forms, for the
// remainder to have a valid range.
void Enemy_BossArmature::callBackCenter() {
    int w = getWidth();
    wanderTo(int(engine::Random::next() % (380 - w)) + w / 2 + 50, &Enemy_BossArmature::callBackCenter);
}

void Enemy_BossArmature::callBackLeft() {
    int w = getWidth();
    wanderTo(int(engine::Random::next() % (190 - w)) + w / 2 + 50, &Enemy_BossArmature::callBackLeft);
}

void Enemy_BossArmature::callBackRight() {
    int w = getWidth();
    wanderTo(int(engine::Random::next() % (190 - w)) + w / 2 + 240, &Enemy_BossArmature::callBackRight);
}

void Enemy_BossArmature::wanderTo(int bx, void (Enemy_BossArmature::*next)()) {
    // A rest of either 0 or 1 second between two moves.
    float rest = float(engine::Random::next() % 2);
    runAction(Sequence::create(MoveTo::create(0.5f, {float(bx), float(stopY)}), DelayTime::create(rest),
                               CallFunc::create([this, next] { (this->*next)(); })));
}

// --- states and the attack clock --------------------------------------------------------------

void Enemy_BossArmature::setState(enemy_state newState) {
    // Stored before the switch, so whatever runs below already sees the new state; animationEvent
    // relies on it to tell a finished "dead" from a finished "attack".
    state = newState;
    switch (newState) {
    case ENEMY_ENTER:
        schedule(&Enemy_BossArmature::move);
        animation->play("run");
        break;
    case ENEMY_ATTACK:
        // Starts the clock full, so the first attack comes on the first tick instead of after a
        // whole interval.
        attackCounter = attackInterval;
        schedule(&Enemy_BossArmature::attack);
        unschedule(&Enemy_BossArmature::move);
        break;
    case ENEMY_DEAD: {
        unschedule(&Enemy_BossArmature::move);
        unschedule(&Enemy_BossArmature::attack);
        // Ends wandering and pending speech before "dead" plays. The removal is a new action that
        // animationEvent adds when the movement completes, so it is not affected.
        stopAllActions();
        animation->play("dead");
        listenToMovements();
        if (EnemyExplode* explode = EnemyExplode::create(getPosition(), arrivalKind)) scene->addChild(explode, 1502);
        scene->enemiesToKill -= 1;
        // Compared after the decrement: with enemiesLeft at 3, the death that takes enemiesToKill
        // from 5 to 4 calls for more enemies.
        if (scene->enemiesToKill == scene->enemiesLeft + 1) scene->toAddEnemy();
        addGem();
        break;
    }
    }
}

// An interval of 60 is due on every 61st call, since the counter must exceed it.
bool Enemy_BossArmature::attackDue() {
    if (++attackCounter <= attackInterval) return false;
    attackCounter = 0;
    return true;
}

// Copies the codes, so the source need not outlive the call, and starts the rotation from the
// first one.
void Enemy_BossArmature::setAttackList(std::span<const int> codes) {
    attackList.assign(codes.begin(), codes.end());
    attackListLength = int(attackList.size());
    attackIndex = 0;
}

int Enemy_BossArmature::nextAttackCode() {
    // Returns before the remainder below, which an empty list would turn into a division by zero.
    if (attackListLength == 0) return -1;
    int code = attackList[size_t(attackIndex)];
    attackIndex = (attackIndex + 1) % attackListLength;
    return code;
}

// --- damage, bars and the gem -----------------------------------------------------------------

double Enemy_BossArmature::hpPercent() const {
    // 275 damage out of 1100 leaves 75; an enemy without hit points reads 0 instead of dividing by
    // zero.
    return hitPoints > 0 ? double(hitPoints - damageTaken) * 100.0 / double(hitPoints) : 0.0;
}

bool Enemy_BossArmature::collisionWithFatalBullet(int damage) {
    damageTaken += damage;
    // Damage equal to the hit points already kills.
    if (damageTaken < hitPoints) {
        if (hpBar) hpBar->setPercentage(float(hpPercent()));
        return false;
    }
    // Further hits while "dead" plays report false, so one enemy is counted, and drops its gem,
    // once.
    if (state == ENEMY_DEAD) return false;
    if (hpBarBack) hpBarBack->removeFromParentAndCleanup(true);
    if (hpBar) hpBar->removeFromParentAndCleanup(true);
    // The removed nodes may be destroyed, so the pointers must not outlive them.
    hpBarBack = nullptr;
    hpBar = nullptr;
    setState(ENEMY_DEAD);
    return true;
}

void Enemy_BossArmature::addGem() {
    // A reward above 999 means no gem; otherwise kind 1 or 2 is drawn with even odds.
    if (rewardValue > 999) return;
    GemMove::create(scene, getPosition(), (engine::Random::next() & 1) == 1 ? 2 : 1);
}

// The number and both bars hang on the plate, so they move with the enemy as one. Without the
// plate's picture none of them is made, which is why the damage code tests the bar pointers.
void Enemy_BossArmature::addNPCBlood() {
    levelPlate = Sprite::create("enemy_lv.png");
    if (!levelPlate) return;
    if (LabelAtlas* level = LabelAtlas::create(std::to_string(getLv()), "enemy_shuzi.png", 7, 11, '0')) {
        level->setPosition(15, 2);
        levelPlate->addChild(level);
    }
    hpBarBack = Sprite::create("enemyBloodDown.png");
    if (hpBarBack) {
        hpBarBack->setPosition(10, -8);
        levelPlate->addChild(hpBarBack, 1);
    }
    if (Sprite* bar = Sprite::create("enemyBlood.png")) {
        hpBar = ProgressTimer::create(bar);
        hpBar->setType(ProgressTimer::Type::Bar);
        // Midpoint x 0 with a change rate along x alone makes the bar shrink toward its left edge.
        hpBar->setMidpoint({0, 1});
        hpBar->setBarChangeRate({1, 0});
        hpBar->setPercentage(100);
        hpBar->setPosition(10, -8);
        levelPlate->addChild(hpBar, 2);
    }
    levelPlate->setPosition(-8, -0.5f * getContentSize().height);
    addChild(levelPlate);
}

// Works on the HUD's shared boss bar instead of a plate on the enemy. A widget that is not found,
// or has another type, gives null from the cast and is skipped.
void Enemy_BossArmature::addBossBlood() {
    ui::Widget* hud = scene->hud;
    if (scene->bossLv) scene->bossLv->setVisible(true);
    if (auto* label = dynamic_cast<ui::Text*>(ui::seekWidgetByName(hud, "Label_bossLv")))
        label->setString(std::to_string(getLv()));
    auto* bar = dynamic_cast<ui::LoadingBar*>(ui::seekWidgetByName(hud, "blood"));
    if (bar) bar->loadTexture("ZQV_UI_mainScene/bossblood_4.png", ui::TextureType::Frame);
    if (auto* down = dynamic_cast<ui::ImageView*>(ui::seekWidgetByName(hud, "bloodDown")))
        down->loadTexture("ZQV_UI_mainScene/bossblood_3.png", ui::TextureType::Frame);
    if (bar) bar->setPercent(100);
}
