// The battle end's dump writer.
#include "battle/BattleEndDump.h"

#include "automation/DumpRegistry.h"
#include "battle/MainScene.h"
#include "battle/PauseLayer.h"
#include "battle/ReviveLayerUI.h"
#include "battle/WinLayer.h"
#include "player/MainRole_Armature.h"

using namespace engine;

namespace {

DumpValue i(long long v) {
    return DumpValue::integer(v);
}

template <class T> const T* childOf(const MainScene& scene) {
    for (const Node* child : scene.getChildren()) {
        if (auto* found = dynamic_cast<const T*>(child)) return found;
    }
    return nullptr;
}

// Tests by dynamic type, and whatever matches none of the casts is reported as "lose"; a further
// overlay type needs its own test above that line.
const char* overlayName(const Node* overlay) {
    if (!overlay) return "none";
    if (dynamic_cast<const PauseLayer*>(overlay)) return "pause";
    if (dynamic_cast<const ReviveLayerUI*>(overlay)) return "revive";
    if (dynamic_cast<const WinLayer*>(overlay)) return "win";
    return "lose";
}

// Does nothing for a node that isn't the battle scene. The win overlay is looked up among the
// scene's children separately from the top overlay, so the coin fields are filled even when
// "overlay" names something else.
void writeBattle(const Node& node, DumpValue& out) {
    auto* scene = dynamic_cast<const MainScene*>(&node);
    if (!scene) return;
    const Node* overlay = scene->topOverlay();
    const ReviveLayerUI* offer = scene->mainRole ? scene->mainRole->reviveOffer.get() : nullptr;
    // The role can hold an offer that isn't on screen, so the countdown is written only while the
    // offer has a parent and is visible; otherwise the field gets a default DumpValue.
    bool offerShown = offer && offer->getParent() && offer->isVisible();
    const WinLayer* win = nullptr;
    for (const Node* child : scene->getChildren()) {
        // The assignment is intended: a failed cast sets win back to null, so it ends null when no
        // child matches.
        if ((win = dynamic_cast<const WinLayer*>(child))) break;
    }
    DumpValue end = DumpValue::object();
    end.set("overlay", DumpValue::string(overlayName(overlay)));
    end.set("won", DumpValue::boolean(scene->won));
    end.set("reviveCount", offerShown ? i(offer->reviveCount) : DumpValue());
    end.set("coinTarget", win ? i(win->coinTarget) : DumpValue());
    end.set("coinShown", win ? i(win->coinShown) : DumpValue());
    out.set("end", std::move(end));
}

} // namespace

void BattleEndDump::install() {
    DumpRegistry::addBattleFields(writeBattle, "end");
}
