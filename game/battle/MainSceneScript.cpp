// MainScene: the level script. The steps, carriers, dialogues and wave tables are the data of
// LevelScripts.cpp; this file runs them.
#include "battle/MainScene.h"

#include "base/Random.h"
#include "battle/DialogueLayer.h"
#include "battle/LevelScript.h"
#include "enemies/EnemyKinds.h"
#include "enemies/Enemy_AnimalArmature.h"
#include "enemies/bosses/BossKinds.h"
#include "enemies/bosses/Boss_Armature.h"
#include "enemies/projectiles/HintMissile.h"
#include "enemies/projectiles/Warning.h"
#include "field/NextSpeak.h"
#include "field/coinstage/EnterMoneyBg.h"
#include "player/Laser.h"
#include "player/MainRole_Armature.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

namespace {

/// Where a code's enemies stand.
enum class Place {
    Nothing,     ///< the code makes nothing
    Same,        ///< every one at (x, y)
    Alternating, ///< alone at (240, y); else odd i at oddX, even i at evenX
    Spread,      ///< Enemy5's spread from beyond both edges
    Turret,      ///< Enemy8: the first at x 130, the others at x 350
    Boss,        ///< the boss `row` (1 to 6) at x 240, arrival kind 2
};

// What one spawn code of the script turns into. The defaults suit Alternating, between x 100 and x
// 380. Same takes its x from oddX, Spread reads only y, and Turret and Boss ignore all three
// coordinates.
struct CodeRow {
    int row; ///< the kEnemyKinds row, or the boss number
    Place place;
    float y = 0, oddX = 380, evenX = 100;
};

// A code is not a row number: 18 gives kEnemy19 while 19 gives kEnemy18, and 6 and 8 share
// kEnemy8. A code without a case is either a boss or Place::Nothing, whose row must not be read.
CodeRow codeRow(int code) {
    switch (code) {
    case 1:
        return {kEnemy2, Place::Same, 400, 240, 240};
    case 2:
        return {kEnemy2, Place::Alternating, 500};
    case 3:
        return {kEnemy3, Place::Alternating, 500};
    case 4:
        return {kEnemy4, Place::Alternating, 500};
    case 5:
        return {kEnemy5, Place::Spread, 400};
    case 6:
    case 8:
        return {kEnemy8, Place::Turret};
    case 9:
        return {kEnemy9, Place::Alternating, 500};
    case 10:
        return {kEnemy10, Place::Alternating, 500, 330, 150};
    case 12:
        return {kEnemy12, Place::Alternating, 500};
    case 13:
        return {kEnemy13, Place::Alternating, 500};
    case 14:
        return {kEnemy14, Place::Alternating, 500};
    case 15:
        return {kEnemy15, Place::Alternating, 500};
    case 16:
        return {kEnemy16, Place::Alternating, 500};
    case 17:
        return {kEnemy17, Place::Alternating, 500};
    case 18:
        return {kEnemy19, Place::Alternating, 500};
    case 19:
        return {kEnemy18, Place::Same, 400, 240, 240};
    case 20:
        return {kEnemy20, Place::Same, 400, 240, 240};
    case 21:
        return {kEnemy1, Place::Same, 450, 240, 240};
    case 23:
        return {kEnemy10, Place::Same, 470, 240, 240};
    default:
        // Boss codes lie 28 above the boss number, so 31 stands for boss 3.
        if (isBossCode(code)) return {code - 28, Place::Boss};
        return {0, Place::Nothing};
    }
}

// The codes switchBossEnemy accepts. Mid bosses come from ordinary enemy rows; only boss codes go
// through makeBoss.
bool isBossRushCode(int code) {
    return isMidBossCode(code) || isBossCode(code);
}

// Masking off the sign bit keeps the value at zero or above, so rnd() % n stays within 0 to n - 1.
int rnd() {
    return int(Random::next() & 0x7fffffff);
}

/// Boss `number` falling in at x 240, its armature and outline loaded first.
Boss_Armature* makeBoss(MainScene* scene, int number) {
    const BossKind& kind = bossKind(number);
    MainScene::loadArmatureOfAnyLevel(kind.armature);
    // A reference into the scene's own table, so an outline filled once is found there by the next
    // boss that uses it.
    std::vector<Rect>& outline = scene->contourRects[kind.outline];
    if (outline.empty()) MainScene::setRect(kind.outline, outline);
    return Boss_Armature::create(scene, number, 240, 2);
}

} // namespace

// The x positions for `count` enemies: even n start left of the screen and step right, odd n start
// at 530 or more and step further right. With count 4, evenPart is 75 and oddPart 40: n = 0 lands
// in -199 to -100 and n = 2 is 126 to 200 beyond it; n = 1 lands in 530 to 629 and n = 3 is 91 to
// 130 beyond that.
std::vector<float> enemy5Spread(int count) {
    std::vector<float> xs;
    int evenX = 0, oddX = 0;
    // At least 1, so a large count cannot divide by zero.
    const int evenPart = std::max(1, 300 / std::max(1, count)), oddPart = std::max(1, 160 / std::max(1, count));
    for (int n = 0; n < count; ++n) {
        if (n % 2 == 0) {
            evenX = n == 0 ? -100 - rnd() % 100 : evenX + evenPart + rnd() % evenPart + 51;
            xs.push_back(float(evenX));
        } else {
            oddX = n == 1 ? 530 + rnd() % 100 : oddX + oddPart + rnd() % oddPart + 51;
            xs.push_back(float(oddX));
        }
    }
    return xs;
}

// Draws the steps at which carriers come, then plays the first step. The draw must precede
// addEnemy, which looks up the carriers due at the step it plays.
void MainScene::setUpScript() {
    const LevelScript* script = levelScript(passIndex);
    animalSteps.clear();
    if (script) {
        // Each carrier gets a step of its own from 1 to 6, redrawn while taken. carriersLeft must
        // therefore not exceed 6, as a seventh draw would never find a free step.
        for (int n = 0; n < carriersLeft; ++n) {
            int step = 0;
            bool taken = true;
            while (taken) {
                step = rnd() % 6 + 1;
                taken = std::find(animalSteps.begin(), animalSteps.end(), step) != animalSteps.end();
            }
            animalSteps.push_back(step);
        }
        dialogueLayer = DialogueLayer::create(this);
    }
    addEnemy(0);
}

// Past the end of every table: the script's later steps do nothing.
void MainScene::playWithoutScript() {
    waveStep = 1000;
    closeOpeningDialogue();
}

// Turns the pages at once instead of waiting for updateSpeak. The CloseStart page removes
// dialogueLayer, which ends the loop; the limit of 20 ends it when no page does.
void MainScene::closeOpeningDialogue() {
    for (int page = 0; page < 20 && dialogueLayer.get(); ++page) {
        speakTicks = 0;
        speakFinishCallback();
    }
}

// Plays one step: each action of that step in table order, then the carriers due. Dialogues and
// hazards call it again when they finish, which is how the script moves on. startPractice repeats
// the bookkeeping of these cases without playing them, so a change to a counter or to battlePhase
// here needs its match there.
void MainScene::addEnemy(float) {
    // Advanced before the actions run, so that a later call plays the next step. It advances even
    // when the level has no script.
    const int step = waveStep++;
    const LevelScript* script = levelScript(passIndex);
    if (!script) return;
    for (const ScriptAction& action : script->actions) {
        if (action.step != step) continue;
        switch (action.op) {
        case ScriptOp::Speak:
            speakDialogue(action.a);
            break;
        case ScriptOp::Music:
            playBGM(action.a);
            break;
        case ScriptOp::Spawn:
            switchMainEnemy(action.a, action.b);
            break;
        case ScriptOp::BossRush:
            // Here `a` is the extra hit points per earlier boss of the rush and `b` the code; in
            // Spawn `a` is the count.
            switchBossEnemy(1, action.b, action.a);
            break;
        case ScriptOp::HoldFire:
            if (mainRole) mainRole->stopAttackAndRecoverGongsu();
            break;
        case ScriptOp::LowerLeft:
            enemiesLeft -= action.a;
            break;
        case ScriptOp::Plane: {
            // Any value of `a` other than 1 means plane 4, both here and in the choice below. The
            // armature is loaded before the plane that needs it is created.
            loadArmatureOfAnyLevel(kEnemyKinds[action.a == 1 ? kPlane1 : kPlane4].armature);
            if (action.a == 1)
                ZQV_Enemy_PlaneArmature1::create(this, action.at, true, true, action.b);
            else
                ZQV_Enemy_PlaneArmature4::create(this, action.at, true, true, action.b);
            enemiesLeft -= 1;
            break;
        }
        case ScriptOp::Warning:
            Warning::create(this);
            break;
        case ScriptOp::CoinStage:
            enterCoinStage(false);
            break;
        case ScriptOp::MidDialogue:
            playBGM(2);
            dialogueLine = 0; // the mid dialogue always opens at its first line
            speakDialogue(1);
            if (mainRole) mainRole->stopAttack();
            break;
        case ScriptOp::Phase:
            battlePhase = action.a;
            break;
        case ScriptOp::Hazard:
            // The four hazards share these two counters, so only one may run at a time and each
            // must start from zero. The hazard schedules the next addEnemy itself once its waves
            // are over.
            hazardTick = 0;
            hazardWave = 0;
            if (action.a == kHintMissiles) schedule(&MainScene::addHintMissile);
            if (action.a == kRandomHintMissiles) schedule(&MainScene::addHintMissile4);
            if (action.a == kLasers) schedule(&MainScene::addLaser);
            if (action.a == kAirdrops) schedule(&MainScene::addAirdrop);
            break;
        case ScriptOp::DriftingLaser:
            Laser::create(this, 240, 0, 2);
            break;
        case ScriptOp::Final:
            finalBossFlag = true;
            break;
        case ScriptOp::End:
            scrollSpeed = 6;
            enterCoinStage(true);
            break;
        case ScriptOp::RestartAttack:
            restartMainRoleAttack();
            setAllButtonEnable(true);
            battlePhase = 0;
            break;
        }
    }
    // The carriers due at this step; level 5's first run always comes at step 1.
    if (passIndex == 5 && !animalSteps.empty()) animalSteps[0] = 1;
    // Forcing the first entry to 1 on level 5 can repeat a step drawn for another carrier, so the
    // loop goes on after a match and starts both.
    for (int due : animalSteps) {
        if (due != step) continue;
        // The run is looked up by the carriers still left, so the count is lowered only
        // afterwards: with 3 left, the runs for 3, 2 and 1 come in that order.
        if (const CarrierRun* run = carrierRunOf(*script, carriersLeft)) {
            startCarrierRun(run->owls, std::vector<int>(run->props.begin(), run->props.begin() + run->propCount));
        }
        carriersLeft -= 1;
    }
}

// Spawns `count` enemies of one code. With code 3 and count 3 they stand at x 100, 380 and 100,
// all at y 500; a single one stands at x 240.
void MainScene::switchMainEnemy(int count, int code) {
    const CodeRow row = codeRow(code);
    // Drawn once for the whole group, because each position builds on an earlier one; it holds
    // exactly `count` entries, so the index n below stays in range.
    const std::vector<float> spread = row.place == Place::Spread ? enemy5Spread(count) : std::vector<float>{};
    for (int n = 0; n < count; ++n) {
        Vec2 at{240, row.y};
        switch (row.place) {
        case Place::Nothing:
            continue;
        case Place::Boss:
            // `boss` keeps just the last one made, and `continue` skips spawnEnemy, since a boss
            // number is not a kEnemyKinds row.
            boss = makeBoss(this, row.row);
            continue;
        case Place::Same:
            at.x = row.oddX;
            break;
        case Place::Alternating:
            if (count > 1) at.x = n % 2 == 1 ? row.oddX : row.evenX;
            break;
        case Place::Spread:
            at.x = spread[size_t(n)];
            break;
        case Place::Turret:
            at = {n == 0 ? 130.0f : 350.0f, 0};
            break;
        }
        spawnEnemy(kEnemyKinds[size_t(row.row)].name, &at);
    }
    // Lowered by the full count even when the code makes nothing, as startPractice also does.
    enemiesLeft -= count;
}

// One wave of the boss rush. A code that is neither boss nor mid boss returns before any counter
// changes.
void MainScene::switchBossEnemy(int count, int code, int extra) {
    if (!isBossRushCode(code)) return;
    const CodeRow row = codeRow(code);
    for (int n = 0; n < count; ++n) {
        Enemy_Armature* made = nullptr;
        if (row.place == Place::Boss) {
            Boss_Armature* created = makeBoss(this, row.row);
            boss = created;
            made = created;
        } else {
            Vec2 at{240, row.y};
            made = spawnEnemy(kEnemyKinds[size_t(row.row)].name, &at);
        }
        // Each later boss is tougher: with extra 500 the first gains 0, the second 500 and the
        // third 1000. bossRushCount is raised after the loop, so bosses made by one call gain the
        // same.
        if (made) made->hitPoints += extra * bossRushCount;
    }
    enemiesLeft -= count;
    bossRushCount += 1;
}

// The stage's flash takes over: when it is over it runs the next step, or, as the level's last
// step, wins the battle.
void MainScene::enterCoinStage(bool last) {
    playBGM(3);
    EnterMoneyBg::create(this, 0, last);
}

// --- dialogues ------------------------------------------------------------------------------

void MainScene::speakDialogue(int index) {
    dialogueIndex = index;
    auto box = [this](Vec2 at) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("dialogueBox.png");
        // An empty sprite stands in for a missing frame, so that the parts below still have a
        // parent. They are children of the boxes and go when the boxes are removed.
        if (!sprite) sprite = Sprite::create();
        sprite->setPosition(at);
        sprite->setVisible(false);
        addChild(sprite, 10003);
        return sprite;
    };
    Sprite* boxA = box({234, 500});
    Sprite* boxB = box({250, 257});
    auto part = [](Sprite* parent, Sprite* sprite, Vec2 at, int z) {
        if (!sprite) sprite = Sprite::create();
        sprite->setPosition(at);
        parent->addChild(sprite, z);
        return sprite;
    };
    dialogueFace = part(boxA, Sprite::create(), {177, 150}, -1);
    part(boxB, iconFileName.empty() ? nullptr : Sprite::createWithSpriteFrameName(iconFileName), {350, 170}, -1);
    dialogueTextA = part(boxA, Sprite::create(), {230, 90}, 1);
    dialogueTextB = part(boxB, Sprite::create(), {250, 80}, 1);
    dialogueBoxA = boxA;
    dialogueBoxB = boxB;
    schedule(&MainScene::updateSpeak);
}

void MainScene::updateSpeak(float) {
    // From 0, 181 calls raise the count to 181 and the next one turns the page, so a page lasts
    // 182 calls.
    if (speakTicks > 180) {
        speakTicks = 0;
        speakFinishCallback();
    } else {
        speakTicks += 1;
    }
}

// Turns one page: picks the line at dialogueLine, shows it or closes the dialogue, then counts on.
// The timer and closeOpeningDialogue both come through here.
void MainScene::speakFinishCallback() {
    const LevelScript* script = levelScript(passIndex);
    if (!script || dialogueIndex < 0 || dialogueIndex > 2) return;
    const std::span<const DialogueLine> lines = script->dialogues[size_t(dialogueIndex)];
    const DialogueLine* line = nullptr;
    // A dialogue made of a single Skip line applies whatever dialogueLine holds, so it cannot be
    // missed by a counter already past 0.
    if (lines.size() == 1 && lines[0].show == LineShow::Skip)
        line = &lines[0];
    else if (dialogueLine >= 0 && dialogueLine < int(lines.size()))
        line = &lines[size_t(dialogueLine)];
    // Outside the lines nothing is shown, but the counter still moves, so a negative value climbs
    // back to the first line.
    if (!line) {
        dialogueLine += 1;
        return;
    }
    // The pointers are weak, so a node that has already gone is just reset.
    auto removeNode = [](auto& weak) {
        if (auto* node = weak.get()) node->removeFromParent();
        weak.reset();
    };
    // One box at a time: showing A hides B and the reverse.
    auto showBoxes = [this](bool a) {
        if (Sprite* boxA = dialogueBoxA.get()) boxA->setVisible(a);
        if (Sprite* boxB = dialogueBoxB.get()) boxB->setVisible(!a);
    };
    // A line without a picture leaves the previous one in place.
    auto picture = [line](WeakPtr<Sprite>& sprite) {
        if (Sprite* s = sprite.get(); s && line->picture) s->setSpriteFrame(line->picture);
    };
    if (line->arrow != LineArrow::None) {
        // The old arrow goes first, so that two never show together.
        removeNode(dialogueArrow);
        dialogueArrow = NextSpeak::create(this, line->arrow == LineArrow::A ? Vec2{432, 465} : Vec2{50, 220});
    }
    switch (line->show) {
    case LineShow::None:
        break;
    case LineShow::FaceA:
        if (Sprite* speaker = dialogueFace.get()) speaker->setSpriteFrame(script->face);
        picture(dialogueTextA);
        showBoxes(true);
        break;
    case LineShow::ShowB:
        picture(dialogueTextB);
        showBoxes(false);
        break;
    case LineShow::TextA:
        picture(dialogueTextA);
        break;
    case LineShow::TextB:
        picture(dialogueTextB);
        break;
    case LineShow::TextAShown:
        picture(dialogueTextA);
        showBoxes(true);
        break;
    case LineShow::CloseStart:
        removeNode(dialogueArrow);
        // Losing this layer is what tells closeOpeningDialogue to stop.
        removeNode(dialogueLayer);
        removeNode(dialogueBoxA);
        removeNode(dialogueBoxB);
        startGame();
        reStartGame();
        unschedule(&MainScene::updateSpeak);
        continueUseHundun();
        // The increment at the end turns -1 into 0, so the next dialogue opens at its first line.
        dialogueLine = -1;
        break;
    case LineShow::CloseMid:
        removeNode(dialogueBoxA);
        removeNode(dialogueBoxB);
        // The boxes and the timer go before addEnemy, because the next step may open a dialogue
        // with its own.
        unschedule(&MainScene::updateSpeak);
        dialogueLine = -1;
        if (!script->keepsScrollAfterMid) scrollSpeed = 12;
        addEnemy(0);
        if (buttonDazhao) buttonDazhao->setTouchEnabled(true);
        break;
    case LineShow::CloseEnd:
        removeNode(dialogueBoxA);
        removeNode(dialogueBoxB);
        unschedule(&MainScene::updateSpeak);
        dialogueLine = -1;
        addEnemy(0);
        break;
    case LineShow::Skip:
        addEnemy(0);
        unschedule(&MainScene::updateSpeak);
        break;
    }
    dialogueLine += 1;
}

// --- hazard phases ----------------------------------------------------------------------------

void MainScene::addHintMissile(float) {
    const int t = hazardTick++;
    if (t % hintMissileInterval != 0) return;
    const int wave = hazardWave++;
    if (wave < int(kHintMissileWaves.size())) {
        for (const HintMarker& m : kHintMissileWaves[size_t(wave)])
            HintMissile::create(this, m.kind, {m.x, 850}, m.speed, m.delay);
        return;
    }
    unschedule(&MainScene::addHintMissile);
    scheduleOnce(&MainScene::addEnemy, 2);
    hazardTick = 0;
    hazardWave = 0;
}

// Two to four x positions from 100 to 379, no two closer than kRandomHintMinGap.
std::vector<int> randomHintPositions() {
    const int n = rnd() % 3 + 2;
    std::vector<int> xs;
    auto tooClose = [&xs](int v) {
        for (int other : xs) {
            if (std::abs(other - v) < kRandomHintMinGap) return true;
        }
        return false;
    };
    while (int(xs.size()) < n) {
        int x = rnd() % 280 + 100;
        // Three markers can leave no room for a fourth (149, 248 and 347 do): the wave has three.
        if (tooClose(x)) {
            bool room = false;
            // Tries every value the draw can give, so the redraw below is sure to end once room is
            // found.
            for (int v = 100; v < 380 && !room; ++v) room = !tooClose(v);
            if (!room) break;
        }
        while (tooClose(x)) x = rnd() % 280 + 100;
        xs.push_back(x);
    }
    return xs;
}

void MainScene::addHintMissile4(float) {
    const int t = hazardTick++;
    if (t <= kRandomHintLastTick) {
        // The + 1 holds the first wave back: with an interval of 100 it comes at tick 99, not 0.
        // This phase ends by its tick count, not by its number of waves.
        if ((t + 1) % hintMissileInterval != 0) return;
        hazardWave += 1;
        const std::vector<int> xs = randomHintPositions();
        for (auto it = xs.rbegin(); it != xs.rend(); ++it) {
            const int kind = rnd() % 8;
            const int y = 830 + rnd() % 50;
            const int speed = -12 - rnd() % 5;
            HintMissile::create(this, kind, {float(*it), float(y)}, float(speed), 0);
        }
        return;
    }
    unschedule(&MainScene::addHintMissile4);
    scheduleOnce(&MainScene::addEnemy, 3);
    hazardTick = 0;
    hazardWave = 0;
}

// The first wave fires on the first tick; the phase ends one interval after the last wave.
void MainScene::addLaser(float) {
    const int t = hazardTick++;
    if (t % laserInterval != 0) return;
    const int wave = hazardWave++;
    if (wave < kLaserWaveCount) {
        for (int x : laserWave(wave)) Laser::create(this, x, 1.0f, 1);
        return;
    }
    unschedule(&MainScene::addLaser);
    scheduleOnce(&MainScene::addEnemy, 3);
    hazardTick = 0;
    // Cleared here rather than by the script, and startPractice clears it for lasers and airdrops
    // to match.
    battlePhase = 0;
    hazardWave = 0;
}

// Paced like addLaser, but each drop carries its own delay within the wave.
void MainScene::addAirdrop(float) {
    const int t = hazardTick++;
    if (t % airdropInterval != 0) return;
    const int wave = hazardWave++;
    if (wave < kAirdropWaveCount) {
        for (const AirdropDrop& drop : airdropWave(wave)) addAirdropAt(drop.point, drop.delay);
        return;
    }
    unschedule(&MainScene::addAirdrop);
    scheduleOnce(&MainScene::addEnemy, 3);
    hazardTick = 0;
    battlePhase = 0;
    hazardWave = 0;
}
