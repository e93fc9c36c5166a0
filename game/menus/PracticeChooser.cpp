/*
 * Lists the steps of the selected level as a grid of buttons and starts a practice run from the
 * one touched. init takes the level from the map, lets initPanel build the frame, then labels each
 * button through stepKind and bestText. start passes the chosen step to BattleSession and the
 * level to the settings before it asks SceneFlow to move on.
 */
#include "menus/PracticeChooser.h"

#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "base/Create.h"
#include "battle/LevelScript.h"
#include "battle/MainScene.h"
#include "menus/MenuLayout.h"
#include "menus/SeclectPassScene.h"
#include "replay/BattleSession.h"
#include "replay/TextButton.h"
#include "scene/Label.h"

using namespace engine;

namespace {
constexpr int kColumns = 4;
constexpr float kCellW = 112, kCellH = 64, kGap = 6, kTopY = 680;
} // namespace

PracticeChooser* PracticeChooser::create(SeclectPassScene* map) {
    // The result needs no addChild, since initPanel has already put it on the map.
    return initAndAutorelease(new PracticeChooser(map));
}

std::string PracticeChooser::stepKind(int level, int step) {
    const LevelScript* script = levelScript(level);
    if (!script) return "";
    std::string kind = "Step";
    // The loop does not stop at the first match, so the last recognised action of a step names it:
    // a Warning followed by a Spawn of a boss code reads "Boss". Unlisted operations leave the
    // name as it was, and a step with none keeps "Step".
    for (const ScriptAction& action : script->actions) {
        if (action.step != step) continue;
        switch (action.op) {
        case ScriptOp::Spawn:
            kind = isBossCode(action.b) ? "Boss" : isMidBossCode(action.b) ? "Mid-boss" : "Wave";
            break;
        case ScriptOp::Plane:
            kind = "Planes";
            break;
        case ScriptOp::BossRush:
            kind = isBossCode(action.b) ? "Boss" : "Mid-boss";
            break;
        case ScriptOp::Warning:
            kind = "Warning";
            break;
        case ScriptOp::CoinStage:
            kind = "Coin stage";
            break;
        case ScriptOp::MidDialogue:
            kind = "Dialogue";
            break;
        case ScriptOp::Hazard:
            kind = "Hazards";
            break;
        case ScriptOp::End:
            kind = "Last coins";
            break;
        default:
            break;
        }
    }
    return kind;
}

std::string PracticeChooser::bestText(int level, int step) {
    const int best = practiceBest(level, step);
    if (best <= 0) return "not tried";
    // The stored value is one above the step shown. In a level of 10 steps, 5 reads "best: step
    // 4", 10 reads "best: step 9" and 11 reads "best: won".
    if (best > MainScene::stepCountOf(level)) return "best: won";
    return "best: step " + std::to_string(best - 1);
}

bool PracticeChooser::init() {
    // The level must be known before the title is built. Without a map the 1 is a placeholder, as
    // initPanel then fails.
    level_ = map_ ? map_->selectedLevel() : 1;
    if (!initPanel("Practice level " + std::to_string(level_), "Button_practiceClose")) return false;
    auto* hint = Label::createWithSystemFont("Start from any step. Nothing is saved but your best.", "", 14);
    hint->setPosition(240, 718);
    addChild(hint);
    const int steps = MainScene::stepCountOf(level_);
    const int bossStep = MainScene::bossStepOf(level_);
    // Steps count from 1, and the last one gets no button.
    for (int step = 1; step < steps; ++step) {
        const int cell = step - 1;
        // Step 6 is cell 5, so column 1 and row 1: x = 6 + 56 + 118 + 6 = 186 and y = 680 - 70 =
        // 610.
        const Vec2 at{kGap + kCellW / 2 + float(cell % kColumns) * (kCellW + kGap) + 6,
                      kTopY - float(cell / kColumns) * (kCellH + kGap)};
        const bool boss = step == bossStep;
        const std::string kind = stepKind(level_, step);
        const Color4B colour = boss ? Color4B{200, 70, 60, 255} : Color4B{70, 110, 170, 255};
        TextButton::create(
            this, boss ? "Button_practiceBoss" : "Button_practiceStep" + std::to_string(step),
            std::to_string(step) + " " + kind + "\n" + bestText(level_, step), at, {kCellW, kCellH}, colour,
            [this, step] { start(step); }, 14);
    }
    return true;
}

void PracticeChooser::start(int step) {
    MenuLayout::playButtonSound();
    // Step and level are both stored before the scene change begins.
    BattleSession::requestPractice(step);
    setSetting(IntSetting::selectPassIndex, level_);
    map_->setAllButtonEnable(false);
    SceneFlow::levelMapPlay();
}
