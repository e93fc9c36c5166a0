// The battle: one layer that owns the scrolling background, the player character, every list of
// actors, the HUD layout and the level script. Actors get a pointer to it, join its lists and
// call back into it.
//
// Built so far: the fields, initialisation, the per-frame order, the scrolling background and the
// coin-stage background and its streak reward, steering, the music and the weapons' start and stop. The player is the
// character's armature until the character classes exist; the level script's opening step starts
// play at once until the dialogues exist; the pause overlay is a stand-in that pauses the engine.
#pragma once

#include "base/Rect.h"
#include "base/RefVector.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Armature;
class ArmatureAnimation;
class ProgressTimer;
class Event;
class Scene;
class Sprite;
class Touch;
namespace ui {
class Button;
class ImageView;
class Text;
class TextAtlas;
}
}

class MainScene : public engine::Layer {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    /// A new scene holding one MainScene.
    static engine::Scene* scene();
    static MainScene* create();
    bool init() override;
    void onExit() override;
    void update(float dt) override;

    // --- the script and the flow -----------------------------------------------------------
    /// One step of the level script; the opening step starts play.
    virtual void addEnemy(float dt);
    void startGame();
    void reStartGame();
    void stopMainRoleAttack();
    void restartMainRoleAttack();
    /// Music of `kind`: 2 the boss music, 3 the coin stage (nothing when sound is off).
    void playBGM(int kind);

    // --- background ------------------------------------------------------------------------
    void bgMove(float dt);
    void addBg_money();
    void bgMoneyMove(float dt);
    void gemDone();
    /// The coin stage's streak reward: the hint goes, the badge's number pops and the badge shakes
    /// for 1 s, then leaves.
    void removeTishi();

    // --- collisions (filled as the actors arrive) -------------------------------------------
    /// Appends to `set` the rectangles of the contours registered for picture `name`.
    static void setRect(const std::string& name, std::vector<engine::Rect>& set);
    void updateCollisionWithMainRole(float dt);
    void updateCollisionWithEnemyBulletAndEnemy(float dt);
    void addluntaiyin(float dt);

    // --- HUD and controls -------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(int keyCode, engine::Event* event);
    virtual void buttonShengjiCallback(engine::Ref* sender, TouchType type);
    virtual void buttonjiaqiangCallback(engine::Ref* sender, TouchType type);
    virtual void buttonhudunCallback(engine::Ref* sender, TouchType type);
    virtual void buttondazhaoCallback(engine::Ref* sender, TouchType type);
    void buttonpauseCallback(engine::Ref* sender, TouchType type);
    void addMoney(int amount);
    /// Shows the lives: up to two hearts, beyond that two hearts, a plus and the number above two.
    void setLabelLife();
    /// Builds the rage and shield rings and the counters; the rage ring empties in 2 s first.
    void setupHudBars();
    void setAllButtonEnable(bool enable);
    /// Raises the pause overlay (once), pausing the music and stopping the effects.
    virtual void pauseCallback();

    const char* className() const override { return "MainScene"; }

    // --- actor lists ------------------------------------------------------------------------
    engine::RefVector<engine::Node> enemyList, enemyBulletList, enemyLaserBulletList, roleBulletList, spinBulletList,
        roleLaserList, propList, laserList, airdropList, upMissileList;

    // --- fields -----------------------------------------------------------------------------
    engine::Armature* mainRole = nullptr;
    std::vector<engine::Rect> roleRects;
    /// The enemies' collision rectangles by contour name.
    std::map<std::string, std::vector<engine::Rect>> contourRects;
    int passIndex = 0;
    int bearIndex = 0;
    int scrollSpeed = 6;
    int enemyHpScale = 1, enemyHpScale2 = 1, bossHpScale = 1;
    int bombDamage = 0;
    int money = 0;
    int moneyEarned = 0;
    bool soundOn = false;
    bool bombActive = false;
    int bombTick = 29;
    int bombDuration = 0;
    int bombCount = 0;
    int battlePhase = 0;
    int waveStep = 0;
    int enemiesToKill = 0, enemiesLeft = 0;
    int carriersLeft = 0;
    int monkeyCount = 0, owlCount = 0;
    int hazardTick = 0, hazardWave = 0;
    int hintMissileInterval = 120, laserInterval = 150, airdropInterval = 150;
    bool finalBossFlag = false;
    engine::Node* boss = nullptr;
    int bossRushCount = 0;
    engine::Vec2 shieldCenter;
    int dialogueIndex = 0, dialogueLine = 0, speakTicks = 100;
    int faceLoopCount = 0;
    enum class Lean { Straight, Left, Right } leanState = Lean::Straight;
    int moneyCatchCount = 0;
    std::string iconFileName;
    engine::Sprite* bgSpriteA = nullptr;
    engine::Sprite* bgSpriteB = nullptr;
    engine::Sprite* coinBgA = nullptr;
    engine::Sprite* coinBgB = nullptr;
    engine::Layer* carrierLayer = nullptr;
    /// Coin-stage hint and streak badge (with its number), while they are shown.
    engine::Node* moneyHintSprite = nullptr;
    engine::Node* moneyContinueBadge = nullptr;
    engine::Node* moneyContinueNumber = nullptr;
    bool attackEnabled = true;

    // HUD
    engine::ui::Widget* hud = nullptr;
    engine::ui::Button* buttonShengji = nullptr;
    engine::ui::Button* buttonJiaqiang = nullptr;
    engine::ui::Button* buttonDazhao = nullptr;
    engine::ui::Button* buttonHudun = nullptr;
    engine::ui::Button* buttonBack = nullptr;
    engine::ui::Text* labelMoney = nullptr;
    engine::ui::Widget* bossLv = nullptr;
    engine::ProgressTimer* rageBar = nullptr;
    engine::ProgressTimer* shieldBar = nullptr;
    /// Lives until the character keeps its own count.
    int lives = 0;
    engine::Armature* face = nullptr;
    engine::ArmatureAnimation* faceAnimation = nullptr;

protected:
    MainScene() = default;
    /// Shows `money` on the HUD, six digits.
    void showMoney();
};
