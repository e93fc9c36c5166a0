/*
 * Turns each trigger into the next scene and its transition. Nearly all of them end in replace,
 * which has make build the scene from the registered factories and then hands it to the director;
 * battleLevelUp and shopBack can instead push and pop the shop over a battle. The number passed
 * when opening the loading scene and the target given to loadingDone share one numbering, 1 to 4.
 * Saved settings, loadCount and two in-memory flags pick the branch, so a trigger writes them
 * before it changes scene. Factories must be registered before the first trigger.
 */
#include "app/SceneFlow.h"

#include "app/GameFlags.h"
#include "app/Global.h"
#include "app/SettingsKeys.h"
#include "base/Log.h"
#include "director/Director.h"
#include "replay/BattleSession.h"

#include <array>
#include <map>

namespace {

using engine::Director;
using engine::Scene;
using Kind = SceneFlow::Kind;

// Same order as SceneId: name indexes this with the id and fromName casts the index back. A new id
// needs its name at the same position, or the later names shift and the last entry is null.
constexpr std::array<const char*, kSceneCount> kNames = {"LogoScene",        "LoadingScene",     "FirstScene",   "InsetScene",
                                                         "SeclectPassScene", "SeclectBearScene", "PintuScene",   "GrowupScene",
                                                         "MainScene",        "GuideScene",       "WinInsetScene"};

// Built on first use, so registering works even during static initialization.
std::map<SceneId, SceneFlow::Factory>& factories() {
    static std::map<SceneId, SceneFlow::Factory> map;
    return map;
}

bool gTutorialSkipped = false;

void fadeBottomLeft(SceneId id, int argument = 0) { SceneFlow::replace(id, Kind::FadeTilesBottomLeft, 1.0f, argument); }
void fadeTopRight(SceneId id, float seconds = 1.0f) { SceneFlow::replace(id, Kind::FadeTilesTopRight, seconds); }

} // namespace

// Registering an id again replaces its earlier factory.
void SceneFlow::registerScene(SceneId id, Factory factory) { factories()[id] = std::move(factory); }
bool SceneFlow::isRegistered(SceneId id) { return factories().count(id) != 0; }
void SceneFlow::resetRegistrations() {
    factories().clear();
    gTutorialSkipped = false;
}

void SceneFlow::setTutorialSkipped(bool skip) { gTutorialSkipped = skip; }

const char* SceneFlow::name(SceneId id) { return kNames[size_t(id)]; }

bool SceneFlow::fromName(const std::string& text, SceneId& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (text == kNames[i]) {
            out = SceneId(i);
            return true;
        }
    }
    return false;
}

Scene* SceneFlow::make(SceneId id, int argument) {
    auto it = factories().find(id);
    if (it == factories().end()) {
        engine::logError(std::string("scene map: ") + name(id) + " has no registration; staying on the running scene");
        return nullptr;
    }
    // Reported before the factory runs, so the battle session also hears of a scene whose factory
    // then returns null.
    BattleSession::sceneMade(id, argument);
    Scene* scene = it->second(argument);
    if (!scene) engine::logError(std::string("scene map: ") + name(id) + " could not be made; staying on the running scene");
    return scene;
}

void SceneFlow::replace(SceneId id, Kind kind, float seconds, int argument) {
    Scene* next = make(id, argument);
    if (!next) return;
    Director& director = Director::instance();
    // A transition needs an outgoing scene; with none running the new one goes in directly and
    // kind and seconds are ignored.
    if (kind == Kind::None || !director.getRunningScene()) {
        director.replaceScene(next);
    } else {
        director.replaceScene(engine::TransitionScene::create(kind, seconds, next));
    }
}

void SceneFlow::splashDone() { replace(SceneId::Loading, Kind::None, 0, 1); }

// The target decides what follows: splashDone opens the loading scene with 1, which leads here to
// First. An unknown target changes nothing.
void SceneFlow::loadingDone(int target) {
    switch (target) {
    case 1:
        replace(SceneId::First, Kind::ProgressOutIn, 0.5f);
        break;
    case 2:
        // The inset runs when it was never seen or when titleStory asked for it. The request is
        // cleared at once, so with isInset saved the next pass for target 2 goes to SeclectPass.
        if (!getSetting(BoolSetting::isInset) || isEnterInset) {
            isEnterInset = false;
            setSetting(BoolSetting::isInset, true);
            replace(SceneId::Inset);
        } else {
            fadeBottomLeft(SceneId::SeclectPass);
        }
        break;
    case 3:
        fadeBottomLeft(SceneId::SeclectBear);
        break;
    case 4:
        // The || binds before the ?:, so either a finished guide or the skip flag leads to Main.
        fadeBottomLeft(getSetting(BoolSetting::isGuide) || gTutorialSkipped ? SceneId::Main : SceneId::Guide);
        break;
    default:
        break;
    }
}

// At loadCount 1 the choice is left to loadingDone(2); otherwise the same isInset test is made
// here without the loading scene.
void SceneFlow::titlePlay() {
    if (Global::instance()->loadCount == 1) {
        replace(SceneId::Loading, Kind::None, 0, 2);
    } else if (getSetting(BoolSetting::isInset)) {
        fadeBottomLeft(SceneId::SeclectPass);
    } else {
        setSetting(BoolSetting::isInset, true);
        replace(SceneId::Inset);
    }
}

void SceneFlow::titleStory() {
    if (Global::instance()->loadCount == 1) {
        // Must be set before loading: with isInset already saved, loadingDone(2) would otherwise
        // go to SeclectPass.
        isEnterInset = true;
        replace(SceneId::Loading, Kind::None, 0, 2);
    } else {
        replace(SceneId::Inset);
    }
}

void SceneFlow::titleQuit() { Director::instance().end(); }
void SceneFlow::storyDone() { fadeTopRight(SceneId::SeclectPass, 2.0f); }

void SceneFlow::levelMapPlay() {
    if (Global::instance()->loadCount == 2) {
        replace(SceneId::Loading, Kind::None, 0, 3);
    } else {
        fadeBottomLeft(SceneId::SeclectBear);
    }
}

void SceneFlow::levelMapUpgrade() { fadeBottomLeft(SceneId::Growup); }
void SceneFlow::levelMapBack() { fadeBottomLeft(SceneId::First); }
void SceneFlow::bearPlay() { replace(SceneId::Loading, Kind::None, 0, 4); }
void SceneFlow::bearPictures() { fadeBottomLeft(SceneId::Pintu); }
void SceneFlow::bearBack() { fadeBottomLeft(SceneId::SeclectPass); }
void SceneFlow::picturesBack() { fadeTopRight(SceneId::SeclectBear); }
void SceneFlow::tutorialDone() { fadeBottomLeft(SceneId::SeclectPass); }

void SceneFlow::shopBack() {
    // True after battleLevelUp, when the battle waits under the shop on the director's stack;
    // popping returns to it.
    if (getSetting(BoolSetting::isMainScene)) {
        Director::instance().popScene();
    } else {
        fadeBottomLeft(SceneId::SeclectPass);
    }
}

// Pushes instead of replacing, so the battle is kept; the saved flag tells shopBack to pop.
void SceneFlow::battleLevelUp() {
    setSetting(BoolSetting::isMainScene, true);
    if (Scene* shop = make(SceneId::Growup, 1)) Director::instance().pushScene(shop);
}

void SceneFlow::battleGiveUp() { replace(SceneId::SeclectPass); }
void SceneFlow::winAgain() { fadeTopRight(SceneId::SeclectPass); }
void SceneFlow::winUpgrade() { fadeTopRight(SceneId::Growup); }
void SceneFlow::loseRestart() { fadeBottomLeft(SceneId::SeclectPass); }
void SceneFlow::loseUpgrade() { fadeBottomLeft(SceneId::Growup); }

void SceneFlow::finalLevelWon() {
    // Both go back to 1, the lowest index, before the fade, because replace makes the next scene
    // immediately.
    setSetting(IntSetting::selectPassIndex, 1);
    setSetting(IntSetting::nextPassIndex, 1);
    fadeBottomLeft(SceneId::WinInset);
}

void SceneFlow::endingBack() { fadeBottomLeft(SceneId::SeclectPass); }
