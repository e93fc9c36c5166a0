#include "app/GameApplication.h"

#include "director/Director.h"
#include "platform/AppRunner.h"
#include "platform/View.h"
#include "scene/Scene.h"

bool GameApplication::applicationDidFinishLaunching() {
    engine::View* view = engine::AppRunner::view();
    if (!view) view = engine::AppRunner::createView("ZQV");
    if (view) {
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::ExactFit);
        view->setDisplayStats(false);
        view->setAnimationInterval(1.0 / 60.0);
    }
    engine::Director::instance().runWithScene(engine::Scene::create());
    return true;
}

void GameApplication::applicationDidEnterBackground() {}

void GameApplication::applicationWillEnterForeground() {}
