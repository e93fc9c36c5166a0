// The tutorial battle's section of the battle dump.
#include "battle/GuideDump.h"

#include "automation/DumpRegistry.h"
#include "battle/GuideScene.h"
#include "ui/ImageView.h"

namespace {

// Writes the tutorial battle's state into a dump as one object. install registers writeGuide,
// which returns without adding anything unless the node is a GuideScene, and otherwise reads the
// scene's fields and scheduled callbacks. A picture widget the HUD lacks becomes a default
// DumpValue through pictureOf.
DumpValue pictureOf(const engine::ui::ImageView* view) {
    return view ? DumpValue::string(view->getPicture().getName()) : DumpValue();
}

void writeGuide(const engine::Node& node, DumpValue& out) {
    auto* guide = dynamic_cast<const GuideScene*>(&node);
    if (!guide) return;
    DumpValue section = DumpValue::object();
    section.set("step", DumpValue::integer(guide->guideStep));
    section.set("stepTimer", DumpValue::integer(guide->stepTimer));
    section.set("stepDelay", DumpValue::integer(guide->stepDelay));
    section.set("started", DumpValue::boolean(guide->guideStarted));
    section.set("counting", DumpValue::boolean(guide->isScheduled(&GuideScene::update1)));
    section.set("waitingForBoss", DumpValue::boolean(guide->isScheduled(&GuideScene::isBossComeOn)));
    // waitsFor fills this only when it returns true, and the conditional below reads it only in
    // that case, so its uninitialised value is not used.
    GuideScene::Taught waiting;
    section.set("taught", guide->waitsFor(waiting) ? DumpValue::string(GuideScene::buttonName(waiting)) : DumpValue());
    DumpValue offered = DumpValue::array(), done = DumpValue::array();
    for (int n = 0; n < GuideScene::kTaught; ++n) {
        offered.push(DumpValue::boolean(guide->offered[size_t(n)]));
        done.push(DumpValue::boolean(guide->done[size_t(n)]));
    }
    section.set("offered", std::move(offered));
    section.set("done", std::move(done));
    // Counts from 1, with 0 for no panel shown. If several are visible the last one wins:
    // panels[0] and panels[2] together give 3.
    int panel = 0;
    for (size_t n = 0; n < guide->panels.size(); ++n) {
        if (guide->panels[n] && guide->panels[n]->isVisible()) panel = int(n) + 1;
    }
    section.set("panel", DumpValue::integer(panel));
    section.set("speech", pictureOf(guide->speech));
    section.set("squirrel", DumpValue::boolean(guide->squirrel && guide->squirrel->isVisible()));
    section.set("squirrelSpeech", pictureOf(guide->squirrelSpeech));
    out.set("guide", std::move(section));
}

} // namespace

void GuideDump::install() {
    DumpRegistry::addBattleFields(writeGuide, "guide");
}
