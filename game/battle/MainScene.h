// The battle: one layer that owns the scrolling background, the player character, every list of
// actors, the HUD layout and the level script. Actors get a pointer to it, join its lists and
// call back into it.
//
// One header, one source file per concern: MainScene.cpp (construction, initialisation, the
// per-frame order, background, music, the weapons' start and stop), MainSceneScript.cpp (the
// level script), MainSceneCollisions.cpp (the collision tests), MainSceneHud.cpp (steering, the
// HUD and its buttons, bomb, shields, props, coins), MainSceneKeys.cpp (keys and pad),
// MainSceneEnemies.cpp (spawning, boss fights, the hazards enemies place), MainSceneField.cpp (the
// carriers, the prop magnet, the tyre tracks, the portal wall) and MainSceneEnd.cpp (the end of
// the character, the pause, the win).
#pragma once

#include "base/Rect.h"
#include "base/WeakPtr.h"
#include "battle/BattleActorLists.h"
#include "input/KeyCode.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

#include <array>
#include <map>
#include <memory>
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
} // namespace ui
} // namespace engine

class Boss_Armature;
class MainRole_Armature;
class PauseLayer;
class PortalOfWall;

class MainScene : public engine::Layer, public BattleActorLists {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    /// A new scene holding one MainScene.
    static engine::Scene* scene();
    static MainScene* create();
    bool init() override;
    void onExit() override;
    void update(float dt) override;

    // --- the script and the flow -----------------------------------------------------------
    /// One step of the level script (LevelScripts.cpp), then the carriers due at that step.
    virtual void addEnemy(float dt);
    /// The carrier steps, the dialogue backdrop, then the script's opening step.
    void setUpScript();
    /// Testing aid (the script command `skip-script`, the test harnesses): the opening dialogue
    /// closes and play starts, but the script runs no further step.
    void playWithoutScript();
    /// Practice (MainScenePractice.cpp): play from step `step` of the level's script (1 to its
    /// last step): the counters, phase, carriers and scroll as the steps before it leave them,
    /// the opening dialogue closed and step `step` run at once. Call right after init; false
    /// (and nothing changes) for a step outside the script.
    bool startPractice(int step);
    /// The step of level `level`'s final boss (the practice chooser's "Boss"), or -1.
    static int bossStepOf(int level);
    /// The number of steps of level `level`'s script (0 for another number).
    static int stepCountOf(int level);
    /// The practice run's result so far: 1 + the furthest step run, or the step count + 1 once won.
    int practiceResult() const;
    /// The step a practice run started at; -1 in a normal battle.
    int practiceStep = -1;

    /// `count` enemies of script code `code` where the script puts them; codes 29 to 34 are the
    /// bosses and set `boss`. enemiesLeft -= count whether or not the code makes anything.
    void switchMainEnemy(int count, int code);
    /// Mid-bosses (19, 20, 21, 23) and bosses (29 to 34) only, each with extra * bossRushCount
    /// more hit points; enemiesLeft -= count and bossRushCount += 1.
    void switchBossEnemy(int count, int code, int extra);
    /// The coin stage (`last`: the one that ends the level). Until the coin stage is merged a
    /// stand-in: the music changes, a middle stage is skipped (the next step 2 s later) and the
    /// level's end stays on the field.
    void enterCoinStage(bool last);
    // Dialogues: the boxes of dialogue `index`, a line every 182 frames or on a tap.
    void speakDialogue(int index);
    virtual void speakFinishCallback();
    void updateSpeak(float dt);
    // The hazard phases, every frame while they run.
    void addHintMissile(float dt);
    void addHintMissile4(float dt);
    void addLaser(float dt);
    void addAirdrop(float dt);
    void startGame();
    void reStartGame();
    void stopMainRoleAttack();
    /// Whether a warning, boss or coin phase (battlePhase 1, 2, 3 or 5) holds the player's fire.
    bool holdsFire() const { return battlePhase == 1 || battlePhase == 2 || battlePhase == 3 || battlePhase == 5; }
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

    // --- collisions ---------------------------------------------------------------------------
    /// Appends to `set` the rectangles of the contours registered for picture `name`.
    static void setRect(const std::string& name, std::vector<engine::Rect>& set);
    /// The first part of update: the character's bullets against the enemies.
    void updateRoleBulletCollisionWithEnemy();
    void updateCollisionWithMainRole(float dt);
    void updateCollisionWithEnemyBulletAndEnemy(float dt);
    /// While a bomb runs: it clears the hazards and enemy bullets (every frame) and hurts the
    /// enemies (every 0.5 s).
    void updateDaZhaoCollisionWithBullet(float dt);
    void updateDaZhaoCollisionWithEnemy(float dt);
    /// While a shield burst's ring grows: enemy bullets on or inside it are cancelled.
    void updateDunExplodeCollisionWithEnemyBullet(float dt);
    /// While the portal wall stands: the character's bullets in its band hit it and go.
    void updatePortalCollision(float dt);
    /// While the portal wall stands: the character stays below it.
    void preventMainRole(float dt);
    /// A boss missile's burst `area`: 10 damage to the character inside it unless invincible.
    void missileCollisionWithMainRole(const engine::Rect& area);
    /// The boss laser touched the character: it dies at once unless dead or invincible.
    void collisionWithBossLaser();
    /// Nothing can hurt the character any more (a boss calls it when it dies).
    void mainRoleWuDi();
    /// The HUD face shows the hurt movement for six of its loops, then the normal one again.
    void hurtFace();
    // --- HUD and controls -------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Keys and pad (MainSceneKeys.cpp): the arrows steer, the HUD buttons have keys, Back pauses
    /// and resumes.
    void onKeyPressed(int keyCode, engine::Event* event);
    void onKeyReleased(int keyCode, engine::Event* event);
    /// One frame of steering by the arrows held (called by update).
    void steerByKeys();
    /// Shows each HUD button's key while a keyboard or pad was used last.
    void showKeyHints();
    /// Moves the character by `delta`, clamped to the playfield, leaning when its direction changes.
    void moveMainRoleBy(engine::Vec2 delta);
    virtual void buttonShengjiCallback(engine::Ref* sender, TouchType type);
    virtual void buttonjiaqiangCallback(engine::Ref* sender, TouchType type);
    virtual void buttonhudunCallback(engine::Ref* sender, TouchType type);
    virtual void buttondazhaoCallback(engine::Ref* sender, TouchType type);
    void addMoney(int amount);
    /// Shows the lives: up to two hearts, beyond that two hearts, a plus and the number above two.
    void setLabelLife();
    /// Builds the rage and shield rings and the counters; the rage ring empties in 2 s first.
    void setupHudBars();
    void setAllButtonEnable(bool enable);
    void setAllEnable(bool enable) { setAllButtonEnable(enable); }
    /// Shows `count` on the shield counter.
    void showShieldCount(int count);
    /// Shows bombCount on the bomb counter.
    void showBombCount();
    /// Shows `money` on the HUD, six digits.
    void showMoney();

    // --- bomb, shield and props --------------------------------------------------------------
    /// Starts a bomb: 30 × "bishaLevel" + 120 frames, a volley of three rockets every 30.
    void useDaZhao();
    /// One frame of the running bomb.
    void addDaZhao(float dt);
    /// Puts a one-hit shield on the character for 5 × "hudunLevel" + 10 seconds.
    void useHuDun();
    /// The shield button's work: spends an owned shield when none is on.
    void UseHundun();
    /// Puts the next owned shield on, if any and none is on.
    void continueUseHundun();
    /// The shield's time is over (or it broke): it goes and the next owned one follows.
    virtual void removeHundunBar(float dt);
    /// The character died at once: the shield's timer and ring stop.
    void quickDeadRemoveHundunBar();
    void propOfAddHuDun();
    void propOfAddDaZhao();
    void propOfAddGongji();

    // --- the end of the character, pause ------------------------------------------------------
    /// The character died: its collisions stop, the scene's own timers and actions pause and the
    /// character's bullets go.
    void GameOver();
    /// Raises the pause overlay (PauseLayer, once however often asked), pausing the music and
    /// stopping the effects.
    virtual void pauseCallback();
    void buttonpauseCallback(engine::Ref* sender, TouchType type);
    /// Leaves the pause as the overlay's continue does (Back or Escape on the overlay).
    void continueFromPause();
    /// The level is won; the level script calls this when the coin stage after the final boss
    /// ends. Levels 1 to 5: the win overlay (WinLayer) comes up, saving the coins and unlocking
    /// the next level. Level 6: the coins are saved and the closing story follows
    /// (SceneFlow::finalLevelWon). Nothing hurts the character any more. Once per battle: a
    /// second call does nothing.
    void levelWon();
    /// The topmost overlay with buttons that is up: the pause (PauseLayer), the revive offer
    /// (ReviveLayerUI), the win or lose overlay (WinLayer, LoseLayer); null while none is.
    engine::Node* topOverlay() const;
    /// The pause overlay while it is up.
    engine::WeakPtr<PauseLayer> pauseLayer;
    /// levelWon has run.
    bool won = false;

    // --- field objects (MainSceneField.cpp) -----------------------------------------------------
    /// Carrier spawners, every 0.2 s: four empty carriers, then one with carriedPropTypes, then the
    /// spawner stops.
    void addMonkey(float dt);
    void addmaotouying(float dt);
    /// The magnet (part of update): thrown props within 150 points of the character's attraction
    /// point start flying into it and leave propList.
    void attractProps();
    /// A tyre track at the character's position (KV, every 0.04 s).
    void addluntaiyin(float dt);
    /// Raises the portal wall of this level (Boss_Armature2) as portalOfWall.
    void addPortalOfWall();
    /// Development and scripts: a run of five monkeys (or owls), the last throwing props of
    /// `kinds` (at most three, each 0..2); false when a kind is out of range or too many.
    bool startCarrierRun(bool owls, const std::vector<int>& kinds);
    /// Development and scripts: one hazard by name ("airdrop", "wall", "fan", "saw", "bigsaw"),
    /// at `at` or where it usually comes (the wall always stands across y 400); false for
    /// another name.
    bool addHazard(const std::string& name, const engine::Vec2* at = nullptr);
    static constexpr std::array<const char*, 5> kHazardNames{"airdrop", "wall", "fan", "saw", "bigsaw"};

    // --- enemies (MainSceneEnemies.cpp) ---------------------------------------------------------
    /// The next step of the level script, 2 s from now (an enemy wave is over).
    void toAddEnemy();
    /// Puts one enemy of class `name` on the field at the current level, as the level script
    /// places it, or with spawn x and stop height `at`; null for a name that is no enemy class.
    Enemy_Armature* spawnEnemy(const std::string& name, const engine::Vec2* at = nullptr);
    /// Registers armature `name` as the loading pass of a level that uses it would, unless it is
    /// registered already (so anything can be watched on any level).
    static void loadArmatureOfAnyLevel(const std::string& name);
    /// Hazards that enemies' attacks put on the field: a pair of saw blades, a fan, an airdrop.
    void addJuNode(const engine::Vec2& position);
    void addFengShanNode(const engine::Vec2& position);
    void addAirdropAt(const engine::Vec2& position, float delay);

    // --- bosses (MainSceneEnemies.cpp) ----------------------------------------------------------
    /// The versus banner is over: the current boss begins attacking.
    void bossStartAttack();
    /// Starts the fight with boss `number` (1 to 6) on this level: the boss music, the character's
    /// fire held, the boss falling in at x 240 with its banner; null for another number.
    Boss_Armature* startBossFight(int number);

    const char* className() const override { return "MainScene"; }

    // --- fields -----------------------------------------------------------------------------
    MainRole_Armature* mainRole = nullptr;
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
    /// The prop kinds the next carrier with props throws, and how many.
    std::array<int, 3> carriedPropTypes{};
    int carriedPropCount = 0;
    int monkeyCount = 0, owlCount = 0;
    int hazardTick = 0, hazardWave = 0;
    int hintMissileInterval = 120, laserInterval = 150, airdropInterval = 150;
    bool finalBossFlag = false;
    /// The current boss while it lives.
    engine::WeakPtr<Boss_Armature> boss;
    int bossRushCount = 0;
    /// Added to the displayed level of mid-bosses and of bosses.
    int smallBossLvBonus = 0, bossLvBonus = 0;
    /// The portal wall, once raised (it stays, broken, once shot down).
    std::shared_ptr<PortalOfWall> portalOfWall;
    engine::Vec2 shieldCenter;
    int dialogueIndex = 0, dialogueLine = 0, speakTicks = 100;
    /// The steps at which carriers come (one per carrier appearance).
    std::vector<int> animalSteps;
    /// The running dialogue's two boxes, their face and texts, its arrow and backdrop.
    engine::WeakPtr<engine::Sprite> dialogueBoxA, dialogueBoxB, dialogueFace, dialogueTextA, dialogueTextB;
    engine::WeakPtr<engine::Node> dialogueArrow, dialogueLayer;
    /// Testing aid (the script command `invincible`): nothing hurts the character.
    bool scriptInvincible = false;
    int faceLoopCount = 0;
    enum class Lean { Straight, Left, Right } leanState = Lean::Straight;
    int moneyCatchCount = 0;
    /// The arrows held: up, down, left, right; whether they steered in the last frame.
    bool steerKeys[4] = {false, false, false, false};
    bool keySteering = false;
    engine::InputDevice keyHintDevice = engine::InputDevice::Touch;
    std::string iconFileName;
    engine::Sprite* bgSpriteA = nullptr;
    engine::Sprite* bgSpriteB = nullptr;
    engine::Sprite* coinBgA = nullptr;
    engine::Sprite* coinBgB = nullptr;
    engine::Layer* carrierLayer = nullptr;
    /// Coin-stage hint and streak badge (with its number), while they are shown.
    engine::WeakPtr<engine::Node> moneyHintSprite;
    engine::WeakPtr<engine::Node> moneyContinueBadge;
    engine::WeakPtr<engine::Node> moneyContinueNumber;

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
    engine::Armature* face = nullptr;
    engine::ArmatureAnimation* faceAnimation = nullptr;

protected:
    MainScene() = default;

    /// Closes the opening dialogue as its last page would (the script goes on from waveStep).
    void closeOpeningDialogue();
    /// The HUD's four buttons: level-up, rage, bomb, shield (null where the layout has none).
    std::array<engine::ui::Button*, 4> hudButtons() const;
    /// The button sound, when sound is on.
    void buttonSound() const;

    // The steps of init, in their order.
    /// The HUD layout, the level-up button and the coin label.
    void loadHud();
    /// Level, coins, the level's script counters and bomb damage.
    void setUpLevel();
    /// Touch (steering) and keys.
    void listenToInput();
    /// The boss's health display starts hidden.
    void hideBossHealth();
    /// Two background tiles, one above the other.
    void addBackground();
    /// The collision rectangles of the enemies the level uses.
    void fillLevelRects();
    /// The character, its collision rectangles and face, the HUD icon and the hit-point
    /// multipliers of the character on this level.
    void addCharacter();
    /// The rage, bomb, shield and pause buttons, the rings, the counters and the lives.
    void setUpHudButtons();
    /// The glow behind the level-up button.
    void addLevelUpGlow();

    /// The HUD widget `name` as a `T`, or null.
    template <class T> T* hudWidget(const char* name) const { return dynamic_cast<T*>(engine::ui::seekWidgetByName(hud, name)); }
    /// Runs the shield ring from full to empty over `seconds`, when the shield ends.
    void runShieldTime(float seconds);
    /// Stops the shield's timer and empties its ring.
    void stopShieldTime();
};
