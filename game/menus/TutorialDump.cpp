// The menus' tutorial steps, read off what the screen shows.
#include "menus/TutorialDump.h"

#include "automation/DumpRegistry.h"
#include "menus/GrowupScene.h"
#include "menus/MenuLayout.h"
#include "menus/SeclectBearScene.h"
#include "menus/SeclectPassScene.h"
#include "ui/Button.h"

#include <initializer_list>

using engine::Node;

namespace {

// Links one guide panel in the layout to the step name and the button name written to the dump. A
// null taught ends up as a null value in the dump, not as an empty string.
struct GuideStep {
    const char* panel; ///< the guide panel that shows this step
    const char* step;
    const char* taught; ///< the button it points at, or null
};

// Each screen's steps: the first whose panel shows is on screen; none showing is the speech
// before them.
constexpr GuideStep kMapSteps[] = {{"Panel_guide1", "level1", "Button_pass1"},
                                   {"Panel_guide2", "play", "Button_play"},
                                   {"Panel_guide3", "upgrade", "Button_shengji"}};
constexpr GuideStep kSelectionSteps[] = {{"Panel_guide1", "speech", nullptr}, {"Panel_guide2", "play", "Button_play"}};
constexpr GuideStep kShopSteps[] = {{"Panel_guide1", "buy", "Button_weili"}};

// Walks the tree depth first, so a button is listed before the buttons nested inside it and
// siblings keep their child order. Names are not checked for repeats: two touchable buttons with
// the same name give two entries.
void touchableButtons(const Node& node, DumpValue& out) {
    if (auto* button = dynamic_cast<const engine::ui::Button*>(&node); button && button->canTakeTouches())
        out.push(DumpValue::string(button->getName()));
    for (const Node* child : node.getChildren()) touchableButtons(*child, out);
}

// N is deduced from the table passed in, so a table can grow or shrink without a count being kept
// anywhere.
template <size_t N> void writeSteps(const Node& layer, const GuideStep (&steps)[N], DumpValue& fields) {
    DumpValue out = DumpValue::object();
    const GuideStep* shown = nullptr;
    for (const GuideStep& step : steps) {
        // The const_cast is there because the lookup takes a non-const node; nothing is changed
        // through it here. A panel the layout lacks gives null and is passed over.
        auto* panel = MenuLayout::find(const_cast<Node*>(&layer), step.panel);
        if (panel && panel->isAncestorsVisible()) shown = &step;
    }
    out.set("step", DumpValue::string(shown ? shown->step : "speech"));
    // Null in two cases: no panel shows, or the step has no button, as with "speech" in
    // kSelectionSteps.
    out.set("taught", shown && shown->taught ? DumpValue::string(shown->taught) : DumpValue());
    DumpValue touchable = DumpValue::array();
    touchableButtons(layer, touchable);
    out.set("touchable", std::move(touchable));
    fields.set("tutorial", std::move(out));
}

// Nodes that are none of the three screens leave fields untouched, so they get no "tutorial" key
// at all. A screen whose tutorial is over does get the key, with a null value, which lets a reader
// tell the two cases apart.
void writeTutorial(const Node& node, DumpValue& fields) {
    auto* map = dynamic_cast<const SeclectPassScene*>(&node);
    auto* selection = dynamic_cast<const SeclectBearScene*>(&node);
    auto* shop = dynamic_cast<const GrowupScene*>(&node);
    if (!map && !selection && !shop) return;
    if ((map && map->tutorialDone()) || (selection && selection->tutorialDone) || (shop && shop->tutorialDone)) {
        fields.set("tutorial", DumpValue());
    } else if (map) {
        writeSteps(node, kMapSteps, fields);
    } else if (selection) {
        writeSteps(node, kSelectionSteps, fields);
    } else {
        writeSteps(node, kShopSteps, fields);
    }
}

} // namespace

void TutorialDump::install() {
    DumpRegistry::addSceneFields(writeTutorial);
}
