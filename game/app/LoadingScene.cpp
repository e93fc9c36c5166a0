/*
 * Runs the loading pass chosen by the target while three dots light up in turn. init() schedules
 * two timers: loading1() moves the dots, while startLoad() counts frames, then does the
 * synchronous loads in one call and unschedules itself. initSource() ends by requesting the pass's
 * last armature asynchronously, and that completion calls changeScene(), which hands over to
 * SceneFlow. The register functions are static and work on the shared caches, so they need no
 * scene.
 */
#include "app/LoadingScene.h"
#include "base/Create.h"

#include "app/Global.h"
#include "app/ResourceLists.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "base/RefPtr.h"
#include "cache/AnimationCache.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

SettingsStore& settings() { return SettingsStore::shared(); }

// The pattern is itself the printf format, so it must hold exactly one int conversion. A result
// longer than 255 characters is cut.
std::string numbered(const std::string& pattern, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), n);
    return buffer;
}

void setDotsVisible(ui::Widget* layout, bool visible) {
    for (int i = 1; i <= 3; ++i) {
        if (ui::Widget* dot = ui::seekWidgetByName(layout, "loadingPoint" + std::to_string(i))) dot->setVisible(visible);
    }
}

} // namespace

Scene* LoadingScene::scene(int target) {
    Scene* scene = Scene::create();
    if (LoadingScene* layer = create(target)) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create(int target) {
    return initAndAutorelease(new LoadingScene(target));
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    loadingLayout = ui::LayoutReader::shared().widgetFromFile("ZQV_UI/ZQV_UI_loading.ExportJson");
    if (loadingLayout) addChild(loadingLayout, 1);
    schedule(&LoadingScene::loading1, 0.1f);
    schedule(&LoadingScene::startLoad);
    return true;
}

void LoadingScene::loading1(float) {
    // From 0, the ticks light dots 1, 2 and 3 and leave them lit. The tick after that hides all
    // three and starts again with dot 1.
    if (dotIndex == 3) {
        dotIndex = 1;
        setDotsVisible(loadingLayout, false);
    } else {
        ++dotIndex;
    }
    if (ui::Widget* dot = ui::seekWidgetByName(loadingLayout, "loadingPoint" + std::to_string(dotIndex))) dot->setVisible(true);
}

void LoadingScene::startLoad(float) {
    // Calls 1 to 31 raise the counter from 0 to 31 and return; call 32 finds 31 and loads. This
    // gives the layout time on screen before the blocking work.
    if (waitFrames <= 30) {
        ++waitFrames;
        return;
    }
    waitFrames = 0;
    if (loadTarget == 1) {
        initData();
        initSound();
    }
    initSource();
    unschedule(&LoadingScene::startLoad);
}

void LoadingScene::initData() { writeStartSettings(settings()); }

void LoadingScene::initSound() {
    AudioEngine& audio = AudioEngine::shared();
    for (const std::string& music : preloadedMusic()) audio.preloadBackgroundMusic(music);
    for (const std::string& effect : preloadedEffects()) audio.preloadEffect(effect);
}

bool LoadingScene::registerArmature(const ArmatureLoad& load) {
    bool ok = true;
    for (int sheet = 0; sheet < load.sheets; ++sheet) {
        // &= does not short-circuit, so a sheet that fails does not keep the later ones from being
        // registered.
        ok &= ArmatureDataManager::shared().addArmatureFileInfo(armaturePicture(load.name, sheet), armatureSheet(load.name, sheet),
                                                               armatureDescription(load.name));
    }
    return ok;
}

bool LoadingScene::registerFrameAnimation(const FrameAnimationLoad& load) {
    std::vector<SpriteFrame*> frames;
    for (int n = load.first; n <= load.last; ++n) {
        std::string name = numbered(load.pattern, n);
        SpriteFrame* frame = nullptr;
        if (load.fromSheet) {
            // Finds the frame by name, so the sheet holding it must have been registered in an
            // earlier step.
            frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
        } else if (Texture* texture = TextureCache::shared().addImage(name)) {
            frame = SpriteFrame::create(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
        }
        // One missing frame drops the whole animation: nothing reaches the cache under its name.
        if (!frame) return false;
        frames.push_back(frame);
    }
    Animation* animation = Animation::create(frames, load.delay, load.endless ? UINT_MAX : 1);
    animation->setRestoreOriginalFrame(true);
    AnimationCache::shared().addAnimation(animation, load.name);
    return true;
}

bool LoadingScene::registerPass(const LoadingPass& pass, bool withLast) {
    bool ok = true;
    for (const LoadStep& step : pass.steps) {
        for (const ArmatureLoad& armature : step.armatures) ok &= registerArmature(armature);
        for (const SheetLoad& sheet : step.sheets) ok &= SpriteFrameCache::shared().addSpriteFramesWithFile(sheet.plist, sheet.picture);
        for (const std::string& texture : step.textures) ok &= TextureCache::shared().addImage(texture) != nullptr;
        for (const FrameAnimationLoad& animation : step.animations) ok &= registerFrameAnimation(animation);
    }
    if (withLast) ok &= registerArmature(pass.last);
    return ok;
}

void LoadingScene::initSource() {
    ++Global::instance()->loadCount;
    LoadingPass pass = loadTarget == 4 ? battleLoadingPass(getSetting(IntSetting::selectPassIndex)) : loadingPass(loadTarget);
    // The last armature is left out because the asynchronous call below registers it. The result
    // is not used, so a failed load does not hold the player here.
    registerPass(pass, false);
    // The completion may come after the scene was left (a test or a quit); keep it alive until then.
    RefPtr<LoadingScene> self(this);
    ArmatureDataManager::shared().addArmatureFileInfoAsync(armaturePicture(pass.last.name, 0), armatureSheet(pass.last.name, 0),
                                                           armatureDescription(pass.last.name),
                                                           [self](float) { self->changeScene(0); });
}

void LoadingScene::changeScene(float) {
    // left_ makes a second call do nothing, and isRunning() drops a completion that arrives after
    // the scene was left.
    if (left_ || !isRunning()) return;
    left_ = true;
    if (loadingLayout) {
        if (ui::Widget* picture = ui::seekWidgetByName(loadingLayout, "loading")) picture->setVisible(false);
        setDotsVisible(loadingLayout, false);
    }
    unschedule(&LoadingScene::loading1);
    SceneFlow::loadingDone(loadTarget);
    if (loadTarget == 4 && getSetting(BoolSetting::sound)) {
        AudioEngine& audio = AudioEngine::shared();
        audio.stopAllEffects();
        audio.stopBackgroundMusic(true);
        // The remainder plus one picks track 1 to 3: a draw of 7 gives 7 % 3 + 1 = 2, so
        // passSound2.mp3.
        audio.playBackgroundMusic("sound/passSound" + std::to_string(Random::next() % 3 + 1) + ".mp3", true);
    }
}

void LoadingScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
}
