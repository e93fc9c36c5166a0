// An enemy's death explosion.
#include "field/EnemyExplode.h"

#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Random.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

// Plays an enemy's explosion once with its sounds, then removes itself. The constructor stores
// position and kind because init takes no arguments and reads them from there.
EnemyExplode* EnemyExplode::create(const Vec2& position, int kind) {
    return initAndAutorelease(new EnemyExplode(position, kind));
}

bool EnemyExplode::init() {
    if (!Armature::init("ZQV_Effect_EnemyExplode_Armature")) return false;
    // Connected before play, so the listener is in place when the movement starts.
    getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) { animationEvent(a, type, id); });
    getAnimation()->play("Animation1");
    setPosition(position_);
    if (getSetting(BoolSetting::sound)) {
        AudioEngine& audio = AudioEngine::shared();
        if (kind_ == 0) {
            char name[32];
            // The remainder 0 to 5 plus 1 picks files 01 to 06: a draw of 17 gives 5 and so 06.
            // The zero is fixed text, so the number must stay a single digit.
            std::snprintf(name, sizeof name, "sound/NPCDead_0%d.mp3", static_cast<int>(Random::cosmetic() % 6) + 1);
            audio.playEffect(name);
        } else if (kind_ == 1) {
            audio.playEffect("sound/smallBossDead_01.mp3");
        }
        // Played for every kind, on top of the voice of kinds 0 and 1.
        audio.playEffect("sound/explode.mp3");
    }
    return true;
}

void EnemyExplode::animationEvent(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::Complete) removeFromParentAndCleanup(true);
}
