/*
 * Shows the puzzle collection and lights the pieces that the saved number names. init loads the
 * layout, finds the puzzle panel, then decodes the number with piecesOf and passes each tag to
 * unlock, which changes the widgets and records the tag. The state dump reads that record together
 * with the widgets. The Back button and the Back key both end in goBack, which leaves once.
 */
#include "menus/PintuScene.h"

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "app/CoinText.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "automation/DumpValue.h"
#include "base/Create.h"
#include "menus/MenuLayout.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/LayoutReader.h"
#include "ui/TextAtlas.h"

#include <algorithm>

using namespace engine;
using TouchType = ui::Widget::TouchEventType;

namespace {

constexpr const char* kLayout = "ZQV_UI/ZQV_UI_pintu.ExportJson";
constexpr Color3B kRevealed{255, 255, 255};
constexpr float kLightTurnSeconds = 3;

} // namespace

Scene* PintuScene::scene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the scene is still returned, just empty.
    if (PintuScene* layer = initAndAutorelease(new PintuScene())) scene->addChild(layer);
    return scene;
}

bool PintuScene::init() {
    if (!Layer::init()) return false;
    // Added before the layout at the same z-order, so it is drawn behind it.
    if (Sprite* picture = Sprite::create("beijing01.jpg")) {
        picture->setPosition(240, 400);
        addChild(picture);
    }
    layout_ = MenuLayout::load(this, kLayout);
    if (!layout_) return false;
    MenuLayout::wire(layout_, "Button_back", this, &PintuScene::buttonBackCallback);
    // Looked up now, while the box is still under the layout; once moved onto this layer, a search
    // from layout_ would no longer reach it.
    ui::Button* box = MenuLayout::wire(layout_, "Button_box", this, &PintuScene::buttonBoxCallback);
    if (auto* money = MenuLayout::find<ui::TextAtlas>(layout_, "Label_money"))
        money->setString(coinText(getSetting(IntSetting::money)));
    puzzle_ = MenuLayout::find(layout_, "Panel_169");
    // Needs puzzle_ set first, because piece and lockBadge search inside it.
    for (int tag : piecesOf(getSetting(IntSetting::animalInt))) unlock(tag);
    if (ui::Widget* marker = MenuLayout::find(layout_, "guang")) {
        if (Sprite* light = Sprite::create("guangxiao01.png")) {
            // The light becomes a child of this layer, not of the marker's parent, so the marker's
            // position is converted through world space.
            light->setPosition(convertToNodeSpace(marker->getParent()->convertToWorldSpace(marker->getPosition())));
            addChild(light, 1);
            light->runAction(RepeatForever::create(RotateBy::create(kLightTurnSeconds, 360)));
        }
    }
    // Z-order 2 puts the box in front of the light at 1, which in turn is in front of the layout
    // at 0.
    if (box) MenuLayout::moveOnto(box, this, 2);
    if (Sprite* notice = Sprite::create("jingqiangqidai.png")) {
        notice->setPosition(236, 400);
        addChild(notice);
    }
    MenuLayout::onKeyReleased(this, [this](KeyCode code, Event* event) { onKeyReleased(code, event); });
    return true;
}

void PintuScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
}

std::vector<int> PintuScene::piecesOf(int animalInt) {
    std::vector<int> pieces;
    if (animalInt <= 0) return pieces;
    // 1032 gives 2, then 3, and stops at 10, so the pieces are 2, 3 and 10. The test is "above 10"
    // so that a remaining 10 stays whole. 11 gives 1 twice; unlock records it once.
    for (; animalInt > 10; animalInt /= 10) pieces.push_back(animalInt % 10);
    pieces.push_back(animalInt);
    return pieces;
}

ui::Widget* PintuScene::piece(int tag) const {
    return puzzle_ ? dynamic_cast<ui::Widget*>(puzzle_->getChildByTag(tag)) : nullptr;
}

ui::Widget* PintuScene::lockBadge(int tag) const {
    return MenuLayout::find(puzzle_, MenuLayout::numbered(kLockBadge, tag));
}

bool PintuScene::isUnlocked(int tag) const {
    return std::find(unlocked_.begin(), unlocked_.end(), tag) != unlocked_.end();
}

void PintuScene::unlock(int tag) {
    ui::Widget* lit = piece(tag);
    if (!lit) return; // a digit naming no piece of this layout lights nothing
    lit->setColor(kRevealed);
    if (ui::Widget* lock = lockBadge(tag)) lock->setVisible(false);
    // A repeated tag would otherwise inflate unlockedCount in the dump.
    if (!isUnlocked(tag)) unlocked_.push_back(tag);
}

void PintuScene::buttonBoxCallback(Ref*, TouchType type) {
    if (type == TouchType::Ended) MenuLayout::playButtonSound();
}

void PintuScene::buttonBackCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    MenuLayout::playButtonSound();
    goBack();
}

void PintuScene::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::Back) goBack();
}

void PintuScene::goBack() {
    // One way out: a second tap or key during the fade starts no second one.
    if (leaving_) return;
    leaving_ = true;
    SceneFlow::picturesBack();
}

void PintuScene::dumpFields(DumpValue& out) const {
    out.set("unlockedCount", DumpValue::integer(static_cast<long long>(unlocked_.size())));
    DumpValue pictures = DumpValue::array();
    for (int tag = kFirstPiece; tag <= kLastPiece; ++tag) {
        // Tags without a widget in the layout are left out, so the array can be shorter than the
        // tag range.
        if (!piece(tag)) continue;
        DumpValue item = DumpValue::object();
        item.set("tag", DumpValue::integer(tag));
        item.set("unlocked", DumpValue::boolean(isUnlocked(tag)));
        pictures.push(std::move(item));
    }
    out.set("pictures", std::move(pictures));
    // Read from the label rather than the settings, so the dump reports the text on screen.
    auto* money = MenuLayout::find<ui::TextAtlas>(layout_, "Label_money");
    out.set("money", DumpValue::string(money ? money->getString() : ""));
}
