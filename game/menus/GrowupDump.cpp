// The shop's dump writer.
#include "menus/GrowupDump.h"

#include "automation/DumpRegistry.h"
#include "menus/GrowupScene.h"

namespace {

// A layer of another kind fails the cast and leaves the dump untouched.
void writeShop(const engine::Node& layer, DumpValue& out) {
    auto* shop = dynamic_cast<const GrowupScene*>(&layer);
    if (!shop) return;
    auto i = [](long long v) { return DumpValue::integer(v); };
    out.set("coins", i(shop->coins));
    DumpValue levels = DumpValue::array();
    DumpValue prices = DumpValue::array();
    // Both arrays run in attribute order, so entry k of one belongs to entry k of the other. A
    // price of 0 is what nextPrice() gives at the top level. Asking for it parses the growth table
    // into the shared MyData.
    for (int k = 0; k < GrowupScene::kAttributes; ++k) {
        levels.push(i(shop->levels[size_t(k)]));
        prices.push(i(shop->nextPrice(k)));
    }
    out.set("levels", std::move(levels));
    out.set("prices", std::move(prices));
    out.set("tutorialDone", DumpValue::boolean(shop->tutorialDone));
    out.set("tutorialTouches", i(shop->tutorialTouches));
    out.set("forBattle", DumpValue::boolean(shop->forBattle()));
    out.set("fireLevelAtOpening", i(shop->fireLevelAtOpening));
}

} // namespace

void GrowupDump::install() {
    DumpRegistry::addSceneFields(writeShop);
}
