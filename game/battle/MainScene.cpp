// MainScene: construction, initialisation, the per-frame order, background and music.
#include "battle/MainScene.h"
#include "base/Create.h"

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/ProgressFromTo.h"
#include "actions/RemoveSelf.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "app/CoinText.h"
#include "app/GameFlags.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "base/GameClock.h"
#include "base/Random.h"
#include "cache/AnimationCache.h"
#include "cache/TextureCache.h"
#include "director/Director.h"
#include "field/Shake.h"
#include "input/EventDispatcher.h"
#include "player/MainRoleRoster.h"
#include "player/MainRole_Armature.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "settings/SettingsStore.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"
#include "ui/Text.h"

#include <array>

using namespace engine;

namespace {

SettingsStore& settings() {
    return SettingsStore::shared();
}

// Per level: enemies to kill at the start, carrier appearances, bomb damage before halving.
struct LevelRow {
    int enemiesToKill, carriers, bombDamage;
};
constexpr std::array<LevelRow, 6> kLevels{{{11, 2, 15}, {12, 3, 30}, {160, 2, 70}, {160, 3, 150}, {160, 2, 150}, {160, 2, 120}}};

// Hit-point multipliers by character and level; a matching row also halves the bomb damage.
struct MultiplierRow {
    int bearIndex, firstLevel, lastLevel, enemy, enemy2, boss;
};
constexpr std::array<MultiplierRow, 7> kMultipliers{{
    {1, 2, 6, 2, 2, 2},
    {2, 1, 1, 2, 3, 3},
    {2, 3, 6, 2, 2, 2},
    {3, 1, 1, 4, 6, 4},
    {3, 5, 6, 2, 2, 2},
    {4, 1, 1, 12, 10, 10},
    {4, 2, 3, 12, 2, 2},
}};

// Per character: contour of the collision rectangles, face armature and its place, icon.
struct CharacterRow {
    const char* contour;
    const char* face;
    Vec2 facePosition;
    const char* icon;
    const char* iconFrame;
};
constexpr std::array<CharacterRow, 4> kCharacters{{
    {"ML_motuo1", "ZQV_Effect_MLFace_Armature", {66, 732}, "ZQV_UI_mainScene/XIcon_ML.png", "MLIcon.png"},
    {"PY_run_1", "ZQV_Effect_PYFace_Armature", {69, 731}, "ZQV_UI_mainScene/XIcon_PY.png", "PYIcon.png"},
    {"KV_run_1", "ZQV_Effect_KVFace_Armature", {67, 734}, "ZQV_UI_mainScene/XIcon_KV.png", "KVIcon.png"},
    {"DRN_run_1", "ZQV_Effect_DRNFace_Armature", {69, 731}, "ZQV_UI_mainScene/XIcon_DRN.png", "DRNIcon.png"},
}};

// The contour sets each level fills.
const std::vector<std::vector<const char*>> kLevelContours = {
    {"yunshu_1", "shuiguoche_1", "lakuangche_1", "chache_1", "shougeji_1", "boss_1"},
    {"youguanche_1", "box_che_1", "chache_1", "yunshu_1", "lakuangche_1", "shougeji_1", "boss_heiguoxia_3"},
    {"box_che_1", "lakuangche_1", "shuiguoche_1", "chache_1", "yellowCar_01", "shougeji_1", "dianjuche_1", "boss_motuo_3_1",
     "greenCar_01"},
    {"yellowCar_01", "yunshu_1", "enemy_plane_1_1", "enemy_plane_4_1", "chache_1", "shougeji_1", "shuiguoche_1", "saoraoji_1",
     "boss_feiji_2_2"},
    {"enemy_plane_1_1", "enemy_plane_4_1", "saoraoji_1", "yunshu_1", "shuiguoche_1", "chache_1", "shougeji_1", "blueCar_01",
     "boss_6_1", "xiaoboss_3_1", "dianjuche_1"},
    {"boss_1", "boss_heiguoxia_3", "boss_6_1", "boss_feiji_2_2", "boss_motuo_3_1", "boss_car_4_1"},
};

template <class T> T* widget(ui::Widget* root, const char* name) {
    return dynamic_cast<T*>(ui::seekWidgetByName(root, name));
}

} // namespace

Scene* MainScene::scene() {
    Scene* scene = Scene::create();
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() {
    return initAndAutorelease(new MainScene());
}

bool MainScene::init() {
    // 1-2: the layer, the battle's random seed, the flags.
    if (!Layer::init()) return false;
    Random::seedRandom(long(GameClock::now()));
    isInPause = false;
    isReplayBGM = false;
    soundOn = settings().getBool("sound");

    // 3-4: the HUD layout and the carriers' layer.
    hud = ui::LayoutReader::shared().widgetFromFile("ZQV_UI/ZQV_UI_mainScene.ExportJson");
    if (hud) addChild(hud, 10000);
    buttonShengji = widget<ui::Button>(hud, "Button_shengji");
    labelMoney = widget<ui::Text>(hud, "Label_money");
    carrierLayer = Layer::create();
    addChild(carrierLayer, 3000);

    // 5: level, coins, script counters.
    passIndex = settings().getInt("selectPassIndex");
    money = settings().getInt("money");
    moneyEarned = 0;
    showMoney();
    bool validLevel = passIndex >= 1 && passIndex <= 6;
    if (validLevel) {
        const LevelRow& row = kLevels[size_t(passIndex - 1)];
        enemiesToKill = row.enemiesToKill;
        enemiesLeft = enemiesToKill - 1;
        carriersLeft = row.carriers;
    }

    // 6: touch (steering) and keys.
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, Event* e) { onKeyPressed(int(code), e); };
    keys->onKeyReleased = [this](KeyCode code, Event* e) { onKeyReleased(int(code), e); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    // 7: the boss's health display starts hidden.
    bossLv = ui::seekWidgetByName(hud, "bossLv");
    if (bossLv) bossLv->setVisible(false);

    // 8: two background tiles, one above the other.
    std::string background = "bg" + std::to_string(passIndex) + ".jpg";
    bgSpriteA = Sprite::create(background);
    bgSpriteB = Sprite::create(background);
    if (bgSpriteA && bgSpriteB) {
        bgSpriteA->setAnchorPoint({0.5f, 1});
        bgSpriteA->setPosition(240, 800);
        addChild(bgSpriteA, 0);
        bgSpriteB->setAnchorPoint({0.5f, 1});
        bgSpriteB->setPosition(bgSpriteA->getPosition() + Vec2{0, 800});
        addChild(bgSpriteB, 0);
    }

    // 9: the level's collision rectangles.
    if (validLevel) {
        for (const char* name : kLevelContours[size_t(passIndex - 1)]) setRect(name, contourRects[name]);
    }

    // 10: bomb damage, the character and the multipliers.
    if (validLevel) bombDamage = kLevels[size_t(passIndex - 1)].bombDamage;
    bearIndex = settings().getInt("bearIndex");
    if (bearIndex >= 1 && bearIndex <= 4) {
        const CharacterRow& character = kCharacters[size_t(bearIndex - 1)];
        mainRole = MainRoleRoster::create(this, bearIndex);
        setRect(character.contour, roleRects);
        if (bearIndex == 3) schedule(&MainScene::addluntaiyin, 0.04f);
        face = Armature::create(character.face);
        if (face) face->setPosition(character.facePosition);
        if (auto* icon = widget<ui::ImageView>(hud, "XIcon")) icon->loadTexture(character.icon, ui::TextureType::Frame);
        iconFileName = character.iconFrame;
        enemyHpScale = enemyHpScale2 = bossHpScale = 1;
        for (const MultiplierRow& row : kMultipliers) {
            if (row.bearIndex == bearIndex && passIndex >= row.firstLevel && passIndex <= row.lastLevel) {
                enemyHpScale = row.enemy;
                enemyHpScale2 = row.enemy2;
                bossHpScale = row.boss;
                bombDamage /= 2;
                break;
            }
        }
    }

    // 11: the HUD face.
    if (face) {
        faceAnimation = face->getAnimation();
        faceAnimation->playWithIndex(0);
        addChild(face, 10001);
    }

    // 12: the HUD buttons; the rage ring runs down for 2 s before rage can be used.
    buttonJiaqiang = widget<ui::Button>(hud, "Button_jiaqiang");
    buttonDazhao = widget<ui::Button>(hud, "Button_dazhao");
    buttonHudun = widget<ui::Button>(hud, "Button_hudun");
    buttonBack = widget<ui::Button>(hud, "Button_back");
    auto wire = [this](ui::Button* button, void (MainScene::*handler)(Ref*, TouchType)) {
        if (button)
            button->addTouchEventListener([this, handler](Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    };
    wire(buttonShengji, &MainScene::buttonShengjiCallback);
    wire(buttonJiaqiang, &MainScene::buttonjiaqiangCallback);
    wire(buttonDazhao, &MainScene::buttondazhaoCallback);
    wire(buttonHudun, &MainScene::buttonhudunCallback);
    wire(buttonBack, &MainScene::buttonpauseCallback);
    if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(false);
    bombCount = settings().getInt("daZhaoNum");
    setupHudBars();
    setLabelLife();

    // 13: the level-up glow.
    if (Animation* glow = AnimationCache::shared().getAnimation("shengjiAnimation")) {
        Sprite* sprite = Sprite::create();
        sprite->setPosition(365, 704);
        addChild(sprite, 10001);
        sprite->runAction(Animate::create(glow));
    }

    // 14-16: the script's opening step, then the flags.
    addEnemy(0);
    isInMainScene = true;
    mainS = this;
    return true;
}

void MainScene::showMoney() {
    if (labelMoney) labelMoney->setString(coinText(money));
}

// Until the dialogues exist the opening step does what the end of the opening dialogue does:
// play starts and an owned shield goes on. Later steps come with the script.
void MainScene::addEnemy(float) {
    int step = waveStep++;
    if (step == 0) {
        startGame();
        continueUseHundun();
    }
}

void MainScene::startGame() {
    schedule(&MainScene::updateCollisionWithMainRole);
    reStartGame();
}

void MainScene::reStartGame() {
    if (mainRole && mainRole->attackEnabled && !holdsFire()) mainRole->swithAttack();
    schedule(&MainScene::bgMove);
    scheduleUpdate();
    schedule(&MainScene::updateCollisionWithEnemyBulletAndEnemy);
    resume();
    setAllButtonEnable(true);
}

// The tests between the enemies and the bullets come with the enemies; the character's own
// shapes are ready (roleRects, missileCollisionWithMainRole).
void MainScene::update(float) {
    steerByKeys();
}
void MainScene::updateCollisionWithMainRole(float) {}
void MainScene::updateCollisionWithEnemyBulletAndEnemy(float) {}
void MainScene::updateDaZhaoCollisionWithBullet(float) {}
void MainScene::updateDaZhaoCollisionWithEnemy(float) {}
void MainScene::updateDunExplodeCollisionWithEnemyBullet(float) {}
void MainScene::addluntaiyin(float) {}

void MainScene::missileCollisionWithMainRole(const Rect& area) {
    if (!mainRole || mainRole->invincible) return;
    const AffineTransform& toScene = mainRole->getNodeToParentTransform();
    for (const Rect& rect : roleRects) {
        if (toScene.applyToRect(rect).intersectsRect(area)) {
            mainRole->collisionWithFatalBullet(10);
            return;
        }
    }
}

void MainScene::setRect(const std::string& name, std::vector<Rect>& set) {
    const TextureData* data = ArmatureDataManager::shared().getTextureData(name);
    if (!data) return;
    for (const auto& contour : data->contours) {
        if (contour.size() < 4) continue; // no opposite corners to read
        Vec2 p1 = contour[1], p3 = contour[3];
        set.emplace_back(p1.x, p1.y, p3.x - p1.x, p3.y - p1.y);
    }
}

void MainScene::bgMove(float) {
    if (!bgSpriteA || !bgSpriteB) return;
    bgSpriteA->setPositionY(bgSpriteA->getPositionY() - float(scrollSpeed));
    bgSpriteB->setPositionY(bgSpriteB->getPositionY() - float(scrollSpeed));
    if (bgSpriteA->getPositionY() < 0) {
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
    unschedule(&MainScene::bgMove);
}

void MainScene::bgMoneyMove(float) {
    if (!coinBgA || !coinBgB) return;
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
    coinBgA = coinBgB = nullptr;
}

void MainScene::removeTishi() {
    if (moneyHintSprite) {
        moneyHintSprite->removeFromParentAndCleanup(true);
        moneyHintSprite = nullptr;
    }
    if (moneyContinueNumber) {
        moneyContinueNumber->setScale(2);
        moneyContinueNumber->runAction(ScaleTo::create(1, 1));
    }
    if (moneyContinueBadge) {
        moneyContinueBadge->runAction(Sequence::create(Shake::create(1, 15, false), RemoveSelf::create()));
    }
    moneyContinueBadge = moneyContinueNumber = nullptr;
}

void MainScene::stopMainRoleAttack() {
    if (mainRole) {
        mainRole->firePeriod = mainRole->savedFirePeriod;
        mainRole->stopAttack();
    }
    if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(false);
}

void MainScene::restartMainRoleAttack() {
    if (mainRole) mainRole->attackEnabled = true;
    if (buttonDazhao) buttonDazhao->setTouchEnabled(true);
    if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(true);
    if (mainRole && mainRole->state != MAINROLE_DEAD) mainRole->swithAttack();
}

void MainScene::playBGM(int kind) {
    if (!soundOn) return;
    AudioEngine& audio = AudioEngine::shared();
    audio.stopBackgroundMusic();
    if (kind == 2) audio.playBackgroundMusic("sound/boss1.mp3", true);
    if (kind == 3) audio.playBackgroundMusic("sound/moneyBGM.mp3", true);
}

void MainScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
    TextureCache::shared().removeAllTextures();
}
