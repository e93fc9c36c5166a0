// The character the player steers through a battle: an armature on the battle scene with the
// state every character shares. It fires the pattern of its fire level on a per-frame volley
// timer, goes into rage (twice the rate for a while), takes hits (a shield or a stocked shield
// absorbs them, blinking three seconds of invincibility after), dies, respawns while lives remain
// and hands over to the revive offer after the last one. The four characters supply the fire
// patterns, the exhausts and the preview pattern of the character-select screen.
//
// A preview character has no scene: it is added to a panel, never takes hits and only runs
// showLayerattack1.
#pragma once

#include "armature/Armature.h"
#include "base/Rect.h"
#include "base/WeakPtr.h"

#include <functional>
#include <string>
#include <vector>

class Hudun;
class MainScene;
struct MainRoleCharacter;
class ReviveLayerUI;

namespace engine {
class ArmatureAnimation;
class FiniteTimeAction;
class Sprite;
} // namespace engine

enum MainRole_state { MAINROLE_ALIVE = 0, MAINROLE_DEAD = 1 };

class MainRole_Armature : public engine::Armature {
public:
    /// Highest fire level; a higher sum of upgrade and bonus fires this one.
    static constexpr int kMaxFireLevel = 9;

    // --- supplied by the characters -----------------------------------------------------------
    /// The collision rectangles: a copy of the scene's roleRects.
    virtual std::vector<engine::Rect> getBoundingRect();
    virtual void setState(MainRole_state newState);
    /// Fire patterns of the fire levels 0 to 9, run every frame while firing: each runs the
    /// character's pattern of its level.
    virtual void attack0(float) { attack(0); }
    virtual void attack1(float) { attack(1); }
    virtual void attack2(float) { attack(2); }
    virtual void attack3(float) { attack(3); }
    virtual void attack4(float) { attack(4); }
    virtual void attack5(float) { attack(5); }
    virtual void attack6(float) { attack(6); }
    virtual void attack7(float) { attack(7); }
    virtual void attack8(float) { attack(8); }
    virtual void attack9(float) { attack(9); }
    /// The character-select screen's pattern, run every frame on a preview character.
    virtual void showLayerattack1(float dt) = 0;
    /// Shows or hides both exhausts.
    virtual void setParticleVisible(bool visible);
    /// Stops every fire pattern and rage.
    virtual void stopAttack();
    /// Stops firing for the level script; firing may not be restarted until it allows it.
    virtual void stopAttackAndRecoverGongsu();
    /// Starts the pattern of the current fire level (not during a warning, boss or coin phase).
    virtual void swithAttack();
    /// Starts rage: half the fire period for ("diaolvLevel" + 4) seconds.
    virtual void baoZou();

    // --- called by the scene and the actors ----------------------------------------------------
    /// Takes a hit of `damage`; returns 1 when it killed the character.
    int collisionWithFatalBullet(int damage);
    /// Dies at once, shield or not.
    void quickDead();
    /// The node's box from position, content size and anchor.
    engine::Rect getMyBoundingBox() const;
    /// Attaches `shield`, which absorbs `capacity` hits.
    void addHudun(Hudun* shield, int capacity);
    /// Detaches the shield with a burst and three seconds of blinking.
    void removeHudun();
    /// The coin stage's catch aura and its glow.
    void addChongjibo();
    void removeChongjibo();
    engine::Rect getChongjiboBoundingBox() const;
    /// Respawns after an accepted revive offer.
    void reviveAndRunAction();

    /// The 3 s blink of invincibility: 15 times fade out and in, 0.1 s each way.
    static engine::FiniteTimeAction* blinkAction();
    /// The fire level: upgrade plus bonus, at most 9 (negative when nothing may fire).
    int fireLevel() const;
    /// The pattern callback of `level` (0 to 9).
    static void (MainRole_Armature::*attackOf(int level))(float);

    // --- steps of the algorithms, public for the scene, the overlays and tests ---------------
    /// Counts one frame of the volley timer; true when a volley is due (the counter restarts).
    bool volleyDue();
    /// Counts a volley for the attack sound, which accompanies every 7th.
    void playSound();
    void removeBaoZou(float dt);
    void resetColor(float dt);
    /// The shield burst: a growing ring that clears enemy bullets around the character.
    void huDunExplode();
    /// Blinks 3 s without collisions, then allows them again and ends invincibility.
    void mainRoleWudi();
    /// The same blink, leaving invincibility to whoever set it.
    void mainRoleWudi2();
    /// Comes back to life: invincible, rising until y 300 or the next touch.
    void revive();
    /// The automatic rise after a respawn, every frame.
    void move(float dt);

    const char* className() const override { return "MainRole_Armature"; }

    int hitPoints = 1;
    int damageTaken = 0;
    int shieldCapacity = 0;
    int shieldHits = 0;
    int firePeriod = 5;
    float riseSpeed = 4.0f;
    int lives = 0;
    MainRole_state state = MAINROLE_ALIVE;
    MainScene* scene = nullptr;
    engine::Node* previewParent = nullptr;
    int controllable = 1;
    /// The revive offer, made hidden at the start; it frees itself when its time runs out.
    engine::WeakPtr<ReviveLayerUI> reviveOffer;
    engine::ArmatureAnimation* animation = nullptr;
    int volleyCounter = 0;
    int auxCounter = 500;
    bool invincible = false;
    engine::WeakPtr<Hudun> shieldNode;
    bool hasShield = false;
    engine::WeakPtr<engine::Sprite> shockwaveSprite;
    engine::WeakPtr<engine::Armature> shockwaveGlow;
    /// The growing ring of the last shield burst, while it grows.
    engine::WeakPtr<engine::Sprite> shieldBurst;
    int firePowerLevel = 0;
    int firePowerBonus = 0;
    bool attackEnabled = true;
    int savedFirePeriod = 5;
    int soundVolleyCounter = 0;
    bool soundOn = false;
    engine::Sprite* tailLeft = nullptr;
    engine::Sprite* tailRight = nullptr;

protected:
    /// One frame of the fire pattern of `level` (0 to 9): the volley timer and any second timer.
    virtual void attack(int level) = 0;
    /// A battle character on `battle`.
    explicit MainRole_Armature(MainScene* battle) : scene(battle) {}
    /// A preview character on `panel`.
    explicit MainRole_Armature(engine::Node* panel) : previewParent(panel) {}
    /// Loads the armature of `character` and places the character: on the battle at (240, -200)
    /// flying in to (240, 300) over 3 s, or on the preview panel at (240, 100); then its fire
    /// period and its two exhausts.
    bool initRole(const MainRoleCharacter& character);

private:
    /// 15 blinks of 0.2 s, then `done`.
    void blink(std::function<void()> done);
    /// After a respawn's blink: collisions on again, invincibility over, fade in.
    void endRespawnBlink();
};
