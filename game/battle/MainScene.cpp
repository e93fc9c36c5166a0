// MainScene: construction, initialisation, the per-frame order, background, music and the
// weapons' start and stop.
#include "battle/MainScene.h"
#include "app/SettingsKeys.h"
#include "base/Create.h"

#include "actions/RemoveSelf.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "app/GameFlags.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "base/GameClock.h"
#include "base/Random.h"
#include "cache/TextureCache.h"
#include "director/Director.h"
#include "field/Shake.h"
#include "input/EventDispatcher.h"
#include "player/MainRoleRoster.h"
#include "replay/BattleSession.h"
#include "player/MainRole_Armature.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"

#include <array>

using namespace engine;

namespace {

// Per level: enemies to kill at the start, carrier appearances, bomb damage before halving.
struct LevelRow {
    int enemiesToKill, carriers, bombDamage;
};
// Indexed by passIndex - 1, so the first row is level 1 and setUpLevel must check the range before
// it reads a row.
constexpr std::array<LevelRow, 6> kLevels{{{11, 2, 15}, {12, 3, 30}, {160, 2, 70}, {160, 3, 150}, {160, 2, 150}, {160, 2, 120}}};

// Hit-point multipliers by character and level; a matching row also halves the bomb damage.
struct MultiplierRow {
    int bearIndex, firstLevel, lastLevel, enemy, enemy2, boss;
};
// Both level bounds are inclusive. A pair without a row, such as character 2 on level 2, keeps
// multipliers of 1 and the full bomb damage.
constexpr std::array<MultiplierRow, 7> kMultipliers{{
    {1, 2, 6, 2, 2, 2},
    {2, 1, 1, 2, 3, 3},
    {2, 3, 6, 2, 2, 2},
    {3, 1, 1, 4, 6, 4},
    {3, 5, 6, 2, 2, 2},
    {4, 1, 1, 12, 10, 10},
    {4, 2, 3, 12, 2, 2},
}};

} // namespace

Scene* MainScene::scene() {
    Scene* scene = Scene::create();
    // If create fails, the caller still gets a scene, but an empty one.
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() {
    return initAndAutorelease(new MainScene());
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    BattleSession::battleStarting();
    // Every random draw of the battle comes from this seed.
    const long seed = Random::seedRandom(long(GameClock::now()));
    isInPause = false;
    isInReviveLayer = false;
    isReplayBGM = false;
    soundOn = getSetting(BoolSetting::sound);
    // The HUD comes first because setUpLevel already shows the coins on it and addCharacter looks
    // up its icon there.
    loadHud();
    carrierLayer = Layer::create();
    addChild(carrierLayer, 3000);
    // Must run before addBackground, which builds the picture name from passIndex, and before
    // addCharacter, which matches passIndex and may halve the bombDamage set here.
    setUpLevel();
    listenToInput();
    hideBossHealth();
    addBackground();
    fillLevelRects();
    addCharacter();
    setUpHudButtons();
    addLevelUpGlow();
    setUpScript();
    isInMainScene = true;
    // Set after the setup steps above, so those steps have to work through this and not through
    // mainS.
    mainS = this;
    BattleSession::battleCreated(*this, seed);
    return true;
}

// A level outside 1 to 6 leaves the counters and the bomb damage unset.
void MainScene::setUpLevel() {
    passIndex = getSetting(IntSetting::selectPassIndex);
    money = getSetting(IntSetting::money);
    moneyEarned = 0;
    showMoney();
    if (passIndex < 1 || passIndex > 6) return;
    const LevelRow& row = kLevels[size_t(passIndex - 1)];
    enemiesToKill = row.enemiesToKill;
    // Starts one below the number to kill: level 1 has 11 to kill and begins with enemiesLeft at
    // 10.
    enemiesLeft = enemiesToKill - 1;
    carriersLeft = row.carriers;
    bombDamage = row.bombDamage;
}

void MainScene::listenToInput() {
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    // The callbacks hold a bare this, so the listeners must not outlive the layer; both are
    // registered against this node.
    touch->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, Event* e) { onKeyPressed(int(code), e); };
    keys->onKeyReleased = [this](KeyCode code, Event* e) { onKeyReleased(int(code), e); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

void MainScene::addBackground() {
    std::string background = "bg" + std::to_string(passIndex) + ".jpg";
    bgSpriteA = Sprite::create(background);
    bgSpriteB = Sprite::create(background);
    if (!bgSpriteA || !bgSpriteB) return;
    // With the anchor on the top edge, a tile's y is the height of its top. The tops start at 800
    // and 1600, and bgMove relies on this spacing of 800.
    bgSpriteA->setAnchorPoint({0.5f, 1});
    bgSpriteA->setPosition(240, 800);
    addChild(bgSpriteA, 0);
    bgSpriteB->setAnchorPoint({0.5f, 1});
    bgSpriteB->setPosition(bgSpriteA->getPosition() + Vec2{0, 800});
    addChild(bgSpriteB, 0);
}

void MainScene::addCharacter() {
    bearIndex = getSetting(IntSetting::bearIndex);
    // An unknown bearIndex leaves mainRole and face null, which is why later code tests them
    // before use.
    if (const MainRoleCharacter* character = MainRoleRoster::character(bearIndex)) {
        mainRole = character->create(this);
        setRect(character->contour, roleRects);
        if (character->tyreTracks) schedule(&MainScene::addluntaiyin, 0.04f);
        face = Armature::create(character->face);
        if (face) face->setPosition(character->facePosition);
        if (auto* icon = hudWidget<ui::ImageView>("XIcon")) icon->loadTexture(character->icon, ui::TextureType::Frame);
        iconFileName = character->iconFrame;
        enemyHpScale = enemyHpScale2 = bossHpScale = 1;
        for (const MultiplierRow& row : kMultipliers) {
            if (row.bearIndex == bearIndex && passIndex >= row.firstLevel && passIndex <= row.lastLevel) {
                enemyHpScale = row.enemy;
                enemyHpScale2 = row.enemy2;
                bossHpScale = row.boss;
                // Integer division drops the half: character 2 on level 1 goes from 15 to 7.
                bombDamage /= 2;
                // The first matching row wins, so the damage is halved at most once.
                break;
            }
        }
    }
    if (face) {
        faceAnimation = face->getAnimation();
        faceAnimation->playWithIndex(0);
        addChild(face, 10001);
    }
}

void MainScene::startGame() {
    addEnemy(0);
    // Scheduled before reStartGame adds bgMove, to keep the frame order described below.
    // reStartGame does not schedule this timer itself.
    schedule(&MainScene::updateCollisionWithMainRole);
    reStartGame();
}

// The per-frame order once play runs: update (the player's bullets against the enemies, the prop
// magnet), the tyre tracks (KV), updateCollisionWithMainRole, bgMove,
// updateCollisionWithEnemyBulletAndEnemy, then the timers scheduled later in their order.
void MainScene::reStartGame() {
    // The phase is checked here so that resuming during a warning, boss or coin phase does not set
    // the character firing again.
    if (mainRole && mainRole->attackEnabled && !holdsFire()) mainRole->swithAttack();
    schedule(&MainScene::bgMove);
    scheduleUpdate();
    schedule(&MainScene::updateCollisionWithEnemyBulletAndEnemy);
    resume();
    setAllButtonEnable(true);
}

// Steering by keys first, then the bullets against the enemies and the prop magnet; the other
// collision tests are the scene's timers.
void MainScene::update(float) {
    // Repeated every frame, so if other code clears the flag, it is set again at the next update.
    if (scriptInvincible && mainRole) mainRole->invincible = true;
    steerByKeys();
    updateRoleBulletCollisionWithEnemy();
    attractProps();
}

void MainScene::bgMove(float) {
    if (!bgSpriteA || !bgSpriteB) return;
    bgSpriteA->setPositionY(bgSpriteA->getPositionY() - float(scrollSpeed));
    bgSpriteB->setPositionY(bgSpriteB->getPositionY() - float(scrollSpeed));
    // A top edge below 0 means the tile has left the screen. At speed 6, tile A reaches -4 after
    // 134 frames while B is at 796, so A moves to 1596. Measuring from the other tile keeps the
    // spacing at exactly 800, however far the step overshot.
    if (bgSpriteA->getPositionY() < 0) {
        // Children scroll with their tile; without this they would come back at the top when the
        // tile is reused.
        bgSpriteA->removeAllChildren();
        bgSpriteA->setPositionY(bgSpriteB->getPositionY() + 800);
    } else if (bgSpriteB->getPositionY() < 0) {
        bgSpriteB->removeAllChildren();
        bgSpriteB->setPositionY(bgSpriteA->getPositionY() + 800);
    }
}

void MainScene::addBg_money() {
    coinBgA = Sprite::create("bg_money.jpg");
    coinBgB = Sprite::create("bg_money.jpg");
    if (!coinBgA || !coinBgB) return;
    coinBgA->setAnchorPoint({0.5f, 1});
    coinBgA->setPosition(240, 800);
    coinBgB->setAnchorPoint({0.5f, 1});
    coinBgB->setPosition(coinBgA->getPosition() + Vec2{0, 800});
    addChild(coinBgA, 8001);
    addChild(coinBgB, 8001);
    schedule(&MainScene::bgMoneyMove);
    // The normal tiles stay where they are under the coin background until gemDone schedules
    // bgMove again. If a coin picture fails to load, the early return above leaves bgMove running.
    unschedule(&MainScene::bgMove);
}

void MainScene::bgMoneyMove(float) {
    if (!coinBgA || !coinBgB) return;
    // Four times the normal scroll: 24 points a frame at speed 6, so the first tile wraps after 34
    // frames, when its top is at -16.
    float step = float(4 * scrollSpeed);
    coinBgA->setPositionY(coinBgA->getPositionY() - step);
    coinBgB->setPositionY(coinBgB->getPositionY() - step);
    if (coinBgA->getPositionY() < 0) {
        coinBgA->setPositionY(coinBgB->getPositionY() + 800);
    } else if (coinBgB->getPositionY() < 0) {
        coinBgB->setPositionY(coinBgA->getPositionY() + 800);
    }
}

void MainScene::gemDone() {
    unschedule(&MainScene::bgMoneyMove);
    schedule(&MainScene::bgMove);
    if (coinBgA) coinBgA->removeFromParent();
    if (coinBgB) coinBgB->removeFromParent();
    // Cleared because the removed sprites may be freed; bgMoneyMove and a repeated gemDone both
    // test for null.
    coinBgA = coinBgB = nullptr;
}

void MainScene::removeTishi() {
    if (Node* hint = moneyHintSprite.get()) hint->removeFromParentAndCleanup(true);
    if (Node* number = moneyContinueNumber.get()) {
        // Jumps to double size, then shrinks back to normal over one second while the badge
        // shakes.
        number->setScale(2);
        number->runAction(ScaleTo::create(1, 1));
    }
    if (Node* badge = moneyContinueBadge.get()) {
        badge->runAction(Sequence::create(Shake::create(1, 15, false), RemoveSelf::create()));
    }
    // The handles are dropped at once, although the badge is still shaking, so a second call finds
    // nothing and cannot start the animations twice.
    moneyHintSprite.reset();
    moneyContinueBadge.reset();
    moneyContinueNumber.reset();
}

void MainScene::stopMainRoleAttack() {
    if (mainRole) {
        // Restores the saved period before stopping, so a changed rate of fire does not carry over
        // to the next start.
        mainRole->firePeriod = mainRole->savedFirePeriod;
        mainRole->stopAttack();
    }
    if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(false);
}

void MainScene::restartMainRoleAttack() {
    // Allowed again even for a dead character; only the actual start of fire below depends on the
    // state. Unlike reStartGame, this method does not ask holdsFire, so the caller must know that
    // the phase permits firing.
    if (mainRole) mainRole->attackEnabled = true;
    if (buttonDazhao) buttonDazhao->setTouchEnabled(true);
    if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(true);
    if (mainRole && mainRole->state != MAINROLE_DEAD) mainRole->swithAttack();
}

void MainScene::playBGM(int kind) {
    if (!soundOn) return;
    AudioEngine& audio = AudioEngine::shared();
    // The old music stops whatever the kind, so a value other than 2 or 3 leaves silence.
    audio.stopBackgroundMusic();
    if (kind == 2) audio.playBackgroundMusic("sound/boss1.mp3", true);
    if (kind == 3) audio.playBackgroundMusic("sound/moneyBGM.mp3", true);
}

void MainScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
    // The texture cache is shared, not owned by the battle, so leaving also drops cached pictures
    // that other screens loaded; later requests have to load them again.
    TextureCache::shared().removeAllTextures();
}
