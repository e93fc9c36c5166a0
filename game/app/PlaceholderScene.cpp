/*
 * Builds a simple scene from a name. exitsFor() turns the name into labelled SceneFlow calls, and
 * initFor() lays out a background, two labels and a column of buttons from them. Buttons and the
 * Back key run the same callbacks, so the order of the exits also decides what Back does.
 */
#include "app/PlaceholderScene.h"

#include "app/SceneFlow.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Label.h"
#include "scene/LayerColor.h"
#include "scene/Scene.h"
#include "ui/Button.h"

namespace {

// The ways on from each scene, as its real buttons will offer them.
std::vector<PlaceholderScene::Exit> exitsFor(const std::string& name, int argument) {
    if (name == "LogoScene") return {{"CONTINUE", SceneFlow::splashDone}};
    // The argument is captured by value because the callback runs long after this function has
    // returned.
    if (name == "LoadingScene") return {{"CONTINUE", [argument] { SceneFlow::loadingDone(argument); }}};
    if (name == "FirstScene") return {{"PLAY", SceneFlow::titlePlay}, {"STORY", SceneFlow::titleStory}, {"QUIT", SceneFlow::titleQuit}};
    if (name == "InsetScene") return {{"NEXT", SceneFlow::storyDone}};
    if (name == "SeclectPassScene") return {{"PLAY", SceneFlow::levelMapPlay}, {"UPGRADE", SceneFlow::levelMapUpgrade}, {"BACK", SceneFlow::levelMapBack}};
    if (name == "SeclectBearScene") return {{"PLAY", SceneFlow::bearPlay}, {"PICTURES", SceneFlow::bearPictures}, {"BACK", SceneFlow::bearBack}};
    if (name == "PintuScene") return {{"BACK", SceneFlow::picturesBack}};
    if (name == "GrowupScene") return {{"BACK", SceneFlow::shopBack}};
    if (name == "WinInsetScene") return {{"BACK", SceneFlow::endingBack}};
    // Any name not matched above ends here, so a misspelled one silently gets the battle's exit.
    return {{"BACK", SceneFlow::battleGiveUp}};
}

} // namespace

engine::Scene* PlaceholderScene::scene(const std::string& name, int argument) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new PlaceholderScene();
    if (layer->initFor(name, argument)) scene->addChild(layer);
    // new left this function holding a reference, while addChild() gives the scene its own.
    // Releasing ours makes the scene the owner, or frees the layer when initFor() failed.
    layer->release();
    return scene;
}

bool PlaceholderScene::initFor(const std::string& name, int argument) {
    if (!Layer::init()) return false;
    name_ = name;
    exits_ = exitsFor(name, argument);
    addChild(engine::LayerColor::create({34, 38, 48, 255}), -1);
    std::string title = argument > 0 ? name + " " + std::to_string(argument) : name;
    auto* label = engine::Label::createWithSystemFont(title, "", 28);
    label->setPosition(240, 620);
    addChild(label);
    auto* note = engine::Label::createWithSystemFont("not built yet", "", 18);
    note->setPosition(240, 580);
    note->setTextColor({180, 180, 190, 255});
    addChild(note);
    float y = 460;
    // Rows are 100 apart from 460 down, so three exits sit at 460, 360 and 260.
    for (const Exit& exit : exits_) {
        addButton(exit, y);
        y -= 100;
    }
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        // Acts on release, and back() is the lowest button, so list the way back last in
        // exitsFor().
        if (code == engine::KeyCode::Back && !exits_.empty()) exits_.back().go();
    };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// A labelled box that acts when a touch that began on it ends on it (or when keys or a pad
// focus and confirm it).
void PlaceholderScene::addButton(const Exit& exit, float y) {
    auto* button = engine::ui::Button::create();
    button->setSizeFollowsPicture(false);
    button->setContentSize({240, 72});
    button->setAnchorPoint({0, 0});
    // With the anchor at the lower left corner, the 240 by 72 box is centred on x = 120 + 120 =
    // 240 and on y.
    button->setPosition(120, y - 36);
    button->setName(exit.label);
    addChild(button);
    button->addChild(engine::LayerColor::create({200, 200, 210, 255}, 240, 72), -1);
    auto* text = engine::Label::createWithSystemFont(exit.label, "", 26);
    text->setTextColor({20, 20, 30, 255});
    text->setPosition(120, 36);
    button->addChild(text);
    // The listener keeps its own copy of the callback, so it does not depend on the Exit it was
    // built from.
    std::function<void()> go = exit.go;
    button->addTouchEventListener([go](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::Ended) go();
    });
}
