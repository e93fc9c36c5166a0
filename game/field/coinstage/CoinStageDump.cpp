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

DumpValue i(long long v) {
    return DumpValue::integer(v);
}
DumpValue b(bool v) {
    return DumpValue::boolean(v);
}
DumpValue r(double v) {
    return DumpValue::real(v);
}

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
    if (leaving) return "leaving";
    if (car) return "car";
    if (entering) return "entering";
    return "none";
}

void writeBattle(const Node& node, DumpValue& out) {
    auto* scene = dynamic_cast<const MainScene*>(&node);
    if (!scene) return;
    const EnterMoneyBg* leaving = firstChild<EnterMoneyBg>(*scene, [](const EnterMoneyBg& l) { return l.phase == 1; });
    const EnterMoneyBg* entering = firstChild<EnterMoneyBg>(*scene, [](const EnterMoneyBg& l) { return l.phase == 0; });
    const MoneyCar* car = firstChild<MoneyCar>(*scene);
    const EnterMoneyBg* flash = leaving ? leaving : entering;

    DumpValue stage = DumpValue::object();
    stage.set("phase", DumpValue::string(stagePhase(leaving, car, entering)));
    stage.set("alpha", i(flash ? flash->alpha : 0));
    stage.set("endsBattle", b(flash && flash->endsBattle));
    stage.set("streak", i(scene->moneyCatchCount));
    stage.set("shower", b(scene->moneyCatchCount >= MoneyCar::kStreakForShower));
    stage.set("hint", b(scene->moneyHintSprite.get() != nullptr));
    DumpValue badge;
    if (auto* shown = dynamic_cast<const GemMoneyContinue*>(scene->moneyContinueBadge.get())) {
        badge = DumpValue::object();
        badge.set("streak", i(shown->streak));
        badge.set("visible", b(shown->isVisible()));
    }
    stage.set("badge", std::move(badge));
    DumpValue carOut;
    if (car) {
        carOut = DumpValue::object();
        carOut.set("x", r(car->getPositionX()));
        carOut.set("y", r(car->getPositionY()));
        carOut.set("direction", i(car->direction));
        carOut.set("frameCounter", i(car->frameCounter));
        carOut.set("gemsThrown", i(car->gemsThrown));
        carOut.set("leaving", b(car->leaving));
    }
    stage.set("car", std::move(carOut));
    DumpValue gems = DumpValue::array();
    long long length = 0;
    for (const Node* child : scene->getChildren()) {
        auto* gem = dynamic_cast<const GemMoneyBg*>(child);
        if (!gem) continue;
        DumpValue g = DumpValue::object();
        g.set("x", r(gem->getPositionX()));
        g.set("y", r(gem->getPositionY()));
        g.set("kind", i(gem->kind));
        g.set("value", i(gem->value));
        g.set("falling", b(gem->falling));
        gems.push(std::move(g));
        ++length;
    }
    DumpValue gemList = DumpValue::object();
    gemList.set("length", i(length));
    gemList.set("items", std::move(gems));
    stage.set("gems", std::move(gemList));
    stage.set("battleWon", b(EnterMoneyBg::lastWonBattle.is(scene)));
    out.set("coinStage", std::move(stage));
}

} // namespace

void CoinStageDump::install() {
    DumpRegistry::addBattleFields(writeBattle);
}
