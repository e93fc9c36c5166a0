// The coin stage's dump writer.
#include "field/coinstage/CoinStageDump.h"

#include "automation/DumpRegistry.h"
#include "battle/MainScene.h"
#include "field/coinstage/EnterMoneyBg.h"
#include "field/coinstage/GemMoneyBg.h"
#include "field/coinstage/GemMoneyContinue.h"
#include "field/coinstage/MoneyCar.h"

using namespace engine;

namespace {

// Writes the state of the coin stage into the battle's dump. Nothing is cached: on each dump
// writeBattle searches the scene's children for the flash layers, the car and the gems, and
// derives the phase from which of them exist. The streak, hint and badge come from the scene's own
// members. install hands the writer to the registry and has to run before a dump can contain the
// section.
template <class T> const T* firstChild(const MainScene& scene, bool (*accept)(const T&) = nullptr) {
    for (const Node* child : scene.getChildren()) {
        auto* found = dynamic_cast<const T*>(child);
        if (found && (!accept || accept(*found))) return found;
    }
    return nullptr;
}

/// "none", "entering" (the first flash), "car" (the car's arrival, sweep and departure),
/// "leaving" (the last flash).
const char* stagePhase(const EnterMoneyBg* leaving, const MoneyCar* car, const EnterMoneyBg* entering) {
    // The order of the tests matters. The entering layer stays on the scene, faded to alpha 0, for
    // as long as the car drives, so the car has to be tested before it. The leaving layer is
    // created by the car's last actions, just before the car removes itself, so it comes first.
    if (leaving) return "leaving";
    if (car) return "car";
    if (entering) return "entering";
    return "none";
}

void writeBattle(const Node& node, DumpValue& out) {
    // A node that is not a battle gets no section at all, while a battle without a stage still
    // gets one, with phase "none".
    auto* scene = dynamic_cast<const MainScene*>(&node);
    if (!scene) return;
    // Both flashes are the same class, so the phase number tells them apart.
    const EnterMoneyBg* leaving = firstChild<EnterMoneyBg>(*scene, [](const EnterMoneyBg& l) { return l.phase == 1; });
    const EnterMoneyBg* entering = firstChild<EnterMoneyBg>(*scene, [](const EnterMoneyBg& l) { return l.phase == 0; });
    const MoneyCar* car = firstChild<MoneyCar>(*scene);
    // During the car's sweep this is the entering layer, so endsBattle is still reported then,
    // with alpha 0.
    const EnterMoneyBg* flash = leaving ? leaving : entering;

    DumpValue stage = DumpValue::object();
    stage.set("phase", DumpValue::string(stagePhase(leaving, car, entering)));
    stage.set("alpha", DumpValue::integer(flash ? flash->alpha : 0));
    stage.set("endsBattle", DumpValue::boolean(flash && flash->endsBattle));
    stage.set("streak", DumpValue::integer(scene->moneyCatchCount));
    stage.set("shower", DumpValue::boolean(scene->moneyCatchCount >= MoneyCar::kStreakForShower));
    stage.set("hint", DumpValue::boolean(scene->moneyHintSprite.get() != nullptr));
    // The value stays as constructed when there is no badge, so the key is present in either case;
    // the car below is handled the same way.
    DumpValue badge;
    if (auto* shown = dynamic_cast<const GemMoneyContinue*>(scene->moneyContinueBadge.get())) {
        badge = DumpValue::object();
        // This is the badge's own count, which stops at seven, while the stage's "streak" above
        // goes on counting catches during the shower.
        badge.set("streak", DumpValue::integer(shown->streak));
        badge.set("visible", DumpValue::boolean(shown->isVisible()));
    }
    stage.set("badge", std::move(badge));
    DumpValue carOut;
    if (car) {
        carOut = DumpValue::object();
        carOut.set("x", DumpValue::real(car->getPositionX()));
        carOut.set("y", DumpValue::real(car->getPositionY()));
        carOut.set("direction", DumpValue::integer(car->direction));
        carOut.set("frameCounter", DumpValue::integer(car->frameCounter));
        carOut.set("gemsThrown", DumpValue::integer(car->gemsThrown));
        carOut.set("leaving", DumpValue::boolean(car->leaving));
    }
    stage.set("car", std::move(carOut));
    DumpValue gems = DumpValue::array();
    // Counted by hand next to the array, so length matches the number of items written.
    long long length = 0;
    for (const Node* child : scene->getChildren()) {
        auto* gem = dynamic_cast<const GemMoneyBg*>(child);
        if (!gem) continue;
        DumpValue g = DumpValue::object();
        g.set("x", DumpValue::real(gem->getPositionX()));
        g.set("y", DumpValue::real(gem->getPositionY()));
        g.set("kind", DumpValue::integer(gem->kind));
        g.set("value", DumpValue::integer(gem->value));
        g.set("falling", DumpValue::boolean(gem->falling));
        gems.push(std::move(g));
        ++length;
    }
    DumpValue gemList = DumpValue::object();
    gemList.set("length", DumpValue::integer(length));
    gemList.set("items", std::move(gems));
    stage.set("gems", std::move(gemList));
    out.set("coinStage", std::move(stage));
}

} // namespace

void CoinStageDump::install() {
    DumpRegistry::addBattleFields(writeBattle, "coinStage");
}
