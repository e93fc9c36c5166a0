// Character selection's dump writer.
#include "menus/SeclectBearDump.h"

#include "automation/DumpRegistry.h"
#include "menus/SeclectBearScene.h"
#include "player/MainRole_Armature.h"
#include "ui/Widget.h"

namespace {

// The cast picks out character selection; for another kind of layer the writer returns without
// adding a field.
void writeSelection(const engine::Node& layer, DumpValue& out) {
    auto* selection = dynamic_cast<const SeclectBearScene*>(&layer);
    if (!selection) return;
    out.set("bearIndex", DumpValue::integer(selection->bearIndex));
    out.set("slides", DumpValue::integer(selection->slides));
    out.set("tutorialDone", DumpValue::boolean(selection->tutorialDone));
    const MainRole_Armature* preview = selection->preview.get();
    // The preview is held weakly, so it may be gone; the key is then still written, with an empty
    // value.
    out.set("preview", preview ? DumpValue::string(preview->className()) : DumpValue());
    engine::ui::Widget* play = selection->layout ? engine::ui::seekWidgetByName(selection->layout, "Button_play") : nullptr;
    out.set("playEnabled", DumpValue::boolean(play && play->isTouchEnabled()));
    out.set("swipeEnabled", DumpValue::boolean(selection->swipeListener != nullptr));
    // The tags change hands only when a slide ends. During a slide "showcaseX" therefore follows
    // the vehicle that is leaving and "spareX" the one coming in.
    for (int tag : {SeclectBearScene::kShowcaseOnScreen, SeclectBearScene::kShowcaseSpare}) {
        const engine::Node* showcase = selection->getChildByTag(tag);
        out.set(tag == SeclectBearScene::kShowcaseOnScreen ? "showcaseX" : "spareX",
                showcase ? DumpValue::real(showcase->getPositionX()) : DumpValue());
    }
}

} // namespace

void SeclectBearDump::install() {
    DumpRegistry::addSceneFields(writeSelection);
}
