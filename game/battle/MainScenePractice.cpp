// MainScene: practice from any step of the level script. The steps before the chosen one are
// not played; their effect on the script's own state is applied instead, as playing them
// through (every enemy killed, every phase over) would have left it:
// - enemiesLeft lowered by every spawn, plane and extra lowering; enemiesToKill by every enemy
//   killed on the way (a boss counts itself on and off); bossRushCount raised by every boss of
//   the rush;
// - battlePhase as the last phase, warning, boss or attack restart left it; finalBossFlag;
// - the carriers due before the step counted off (carriersLeft), none of them sent;
// - the scroll speed, the bomb button and the dialogue shown last as the mid dialogue leaves
//   them, the music of the last step that changed it.
// What play on the way would have gathered differs by nature: coins, fire level, props, lives,
// bombs and shields used, the random draws made (so later random waves differ), the level-6
// dialogue line the bosses' deaths raise.
#include "battle/LevelScript.h"
#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"
#include "ui/Button.h"

#include <algorithm>

int MainScene::stepCountOf(int level) {
    const LevelScript* script = levelScript(level);
    return script ? script->stepCount : 0;
}

int MainScene::bossStepOf(int level) {
    const LevelScript* script = levelScript(level);
    if (!script) return -1;
    for (const ScriptAction& action : script->actions) {
        if (action.op == ScriptOp::Final) return action.step;
    }
    return -1;
}

int MainScene::practiceResult() const {
    return won ? stepCountOf(passIndex) + 1 : std::max(1, waveStep);
}

bool MainScene::startPractice(int step) {
    const LevelScript* script = levelScript(passIndex);
    if (!script || step < 1 || step >= script->stepCount) return false;
    practiceStep = step;
    int music = 0;
    bool midDone = false;
    int dialogue = 0;
    int killed = 0; // every enemy but a boss counts itself off when it dies
    for (int done = 1; done < step; ++done) {
        for (const ScriptAction& action : script->actions) {
            if (action.step != done) continue;
            switch (action.op) {
            case ScriptOp::Spawn:
                enemiesLeft -= action.a;
                if (isBossCode(action.b))
                    battlePhase = 0; // the banner is over
                else
                    killed += action.a;
                break;
            case ScriptOp::BossRush:
                enemiesLeft -= 1;
                bossRushCount += 1;
                battlePhase = 0;
                if (!isBossCode(action.b)) killed += 1;
                break;
            case ScriptOp::LowerLeft:
                enemiesLeft -= action.a;
                break;
            case ScriptOp::Plane:
                enemiesLeft -= 1;
                killed += 1;
                break;
            case ScriptOp::Music:
                music = action.a;
                break;
            case ScriptOp::Warning:
                battlePhase = 0;
                break;
            case ScriptOp::MidDialogue:
                music = 2;
                midDone = true;
                dialogue = 1;
                break;
            case ScriptOp::CoinStage:
                music = 3;
                break;
            case ScriptOp::Phase:
                battlePhase = action.a;
                break;
            case ScriptOp::Hazard:
                // The laser and airdrop phases end by clearing the phase; hint missiles leave it
                // to the warning after them.
                if (action.a == kLasers || action.a == kAirdrops) battlePhase = 0;
                break;
            case ScriptOp::Final:
                finalBossFlag = true;
                break;
            case ScriptOp::RestartAttack:
                battlePhase = 0;
                break;
            case ScriptOp::Speak:
                dialogue = action.a;
                break;
            case ScriptOp::HoldFire:
            case ScriptOp::DriftingLaser:
            case ScriptOp::End:
                break;
            }
        }
        if (passIndex == 5 && !animalSteps.empty()) animalSteps[0] = 1;
        carriersLeft -= int(std::count(animalSteps.begin(), animalSteps.end(), done));
    }
    enemiesToKill -= killed;
    if (midDone) {
        if (!script->keepsScrollAfterMid) scrollSpeed = 12;
    }
    if (music != 0) playBGM(music);
    // The opening dialogue closes as its last page would; that runs step `step`.
    waveStep = step;
    closeOpeningDialogue();
    if (midDone && buttonDazhao) buttonDazhao->setTouchEnabled(true);
    dialogueIndex = dialogue; // set once the opening has closed: its pages read it
    return true;
}
