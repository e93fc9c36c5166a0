// The upgrade shop.
#include "menus/GrowupScene.h"

#include "actions/CallFunc.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "app/CoinText.h"
#include "app/GameFlags.h"
#include "app/MyData.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "menus/MenuLayout.h"
#include "player/MainRole_Armature.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LayoutReader.h"
#include "ui/TextAtlas.h"

#include <algorithm>
#include <string>

using namespace engine;
using TouchType = ui::Widget::TouchEventType;

namespace {

constexpr const char* kLayout = "ZQV_UI/ZQV_UI_growup.ExportJson";
// This table and the next are both read through the one shared MyData, so each reader parses its
// own file first and relies on nothing left from an earlier call.
constexpr const char* kPrices = "data/ZQV_Growup_Data.json";
constexpr const char* kRecommendations = "data/ZQV_RecommendFire_Data.json";
constexpr const char* kFullPicture = "expFull.png";
/// A row's description bubble is its child tagged with the row's tag + this.
constexpr int kBubbleTag = 1000;

// One index k runs through these keys, maxLevel, the name arrays, the buy buttons' tags and the
// growth table's elements. Changing the order in one place alone would charge for one attribute
// and raise another.
constexpr std::array<IntSetting, GrowupScene::kAttributes> kLevelKeys = {
    IntSetting::weiliLevel, IntSetting::hudunLevel, IntSetting::baozouLevel, IntSetting::bishaLevel, IntSetting::diaolvLevel};

} // namespace

// Each cap is the upper end of its settings key, so raising a key's range also lets the shop sell
// more levels, and the growth table then needs prices for them.
const std::array<int, GrowupScene::kAttributes> GrowupScene::maxLevel = {
    settingsKey(IntSetting::weiliLevel).max, settingsKey(IntSetting::hudunLevel).max, settingsKey(IntSetting::baozouLevel).max,
    settingsKey(IntSetting::bishaLevel).max, settingsKey(IntSetting::diaolvLevel).max};
const std::array<const char*, GrowupScene::kAttributes> GrowupScene::panelString = {"Panel_weili", "Panel_hudun", "Panel_baozou",
                                                                                    "Panel_bisha", "Panel_diaolv"};
const std::array<const char*, GrowupScene::kAttributes> GrowupScene::buttonString = {
    settingsKey(IntSetting::weiliLevel).name, settingsKey(IntSetting::hudunLevel).name, settingsKey(IntSetting::baozouLevel).name,
    settingsKey(IntSetting::bishaLevel).name, settingsKey(IntSetting::diaolvLevel).name};
const std::array<const char*, GrowupScene::kAttributes> GrowupScene::textString = {"Label_weili", "Label_hudun", "Label_baozou",
                                                                                   "Label_bisha", "Label_diaolv"};

// Notes the fire power before anything is bought, so that backCallBack() can tell whether the
// attack pattern has to be restarted. With a null opener both weak pointers stay empty and the
// shop behaves as one opened from the map.
GrowupScene::GrowupScene(MainScene* opener) : battle(opener) {
    if (opener && opener->mainRole) {
        player = opener->mainRole;
        fireLevelAtOpening = opener->mainRole->firePowerLevel;
    }
}

Scene* GrowupScene::scene() {
    return scene(nullptr);
}

Scene* GrowupScene::scene(MainScene* opener) {
    Scene* scene = Scene::create();
    if (GrowupScene* layer = initAndAutorelease(new GrowupScene(opener))) scene->addChild(layer);
    return scene;
}

bool GrowupScene::init() {
    if (!Layer::init()) return false;
    if (Sprite* picture = Sprite::create("gs_bg.jpg")) {
        picture->setPosition(240, 400);
        addChild(picture);
    }
    layout = ui::LayoutReader::shared().widgetFromFile(kLayout);
    // Without a layout there is nothing to show or press, so init fails and scene() returns a
    // scene without the shop layer.
    if (!layout) return false;
    addChild(layout);
    buttonBack = dynamic_cast<ui::Button*>(ui::seekWidgetByName(layout, "Button_back"));
    if (buttonBack) buttonBack->addTouchEventListener([this](Ref* s, TouchType t) { buttonBackCallback(s, t); });
    for (int k = 0; k < kAttributes; ++k) {
        if (ui::Button* buy = buyButton(k))
            buy->addTouchEventListener([this](Ref* s, TouchType t) { buttonGrowupCallback(s, t); });
    }
    // A saved true means the tutorial is already over. Until then the Back key has no listener and
    // the Back button is off, leaving the first row's buy button as the one that leads on.
    tutorialDone = getSetting(BoolSetting::isGuide);
    if (!tutorialDone) {
        setAllButtonEnable(false);
        // Runs as an action, after init() has returned, and reopens only the button of attribute 0
        // out of those just switched off.
        runAction(CallFunc::create([this] {
            if (ui::Widget* guide = ui::seekWidgetByName(layout, "Panel_guide1")) guide->setVisible(true);
            if (ui::Button* buy = buyButton(0)) buy->setTouchEnabled(true);
        }));
    } else {
        // Registered here or in finishTutorial(), never in both, so one key release calls
        // backCallBack() once.
        MenuLayout::onKeyReleased(this, [this](KeyCode code, Event* event) { onKeyReleased(code, event); });
    }
    // Looked up before initLevelAndMoney(), whose showCoins() writes to it.
    labelMoney = dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(layout, "Label_money"));
    initLevelAndMoney();
    for (int k = 0; k < kAttributes; ++k) {
        if (ui::Widget* row = panel(k)) row->addTouchEventListener([this](Ref* s, TouchType t) { buttonPanelCallback(s, t); });
    }
    // The flag is used up even with the sound off, so the music is not restarted by a later visit.
    if (isReplayBGM) {
        isReplayBGM = false;
        if (getSetting(BoolSetting::sound)) AudioEngine::shared().playBackgroundMusic("sound/menu.mp3", true);
    }
    isInMainScene = false;
    return true;
}

void GrowupScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
}

// Gives null without a layout or a matching row; the bar, button and label lookups below pass that
// null on, and their callers skip the widget.
ui::Widget* GrowupScene::panel(int k) const {
    return layout ? ui::seekWidgetByName(layout, panelString[size_t(k)]) : nullptr;
}

// The bars are called "tiao1", "tiao2" and so on in every row, so the search has to start from the
// row and not from the whole layout.
ui::Widget* GrowupScene::bar(int k, int n) const {
    ui::Widget* row = panel(k);
    ui::Widget* bars = row ? ui::seekWidgetByName(row, "Panel_tiao") : nullptr;
    return bars ? ui::seekWidgetByName(bars, MenuLayout::numbered("tiao%d", n)) : nullptr;
}

// The buy button is the row's direct child whose tag equals the attribute index;
// buttonGrowupCallback() reads the same tag to learn which row was pressed.
ui::Button* GrowupScene::buyButton(int k) const {
    ui::Widget* row = panel(k);
    return row ? dynamic_cast<ui::Button*>(row->getChildByTag(k)) : nullptr;
}

ui::TextAtlas* GrowupScene::priceLabel(int k) const {
    ui::Widget* row = panel(k);
    return row ? dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(row, textString[size_t(k)])) : nullptr;
}

int GrowupScene::price(int k, int level) {
    MyData* data = MyData::sharedMyData();
    data->parse(kPrices);
    // Element k holds one member per level: price(0, 3) reads "3exp" of the first element. The
    // floor of 0 keeps a negative entry from paying coins out.
    return std::max(0, data->getInt(unsigned(k), MenuLayout::numbered("%dexp", level).c_str()));
}

int GrowupScene::nextPrice(int k) const {
    int level = levels[size_t(k)];
    return level >= maxLevel[size_t(k)] ? 0 : price(k, level + 1);
}

bool GrowupScene::forBattle() const {
    return bool(battle);
}

void GrowupScene::showPrice(int k) {
    ui::TextAtlas* label = priceLabel(k);
    // At the top level the button takes the "full" picture and the label shows zeros. The button
    // changes even if the label is missing.
    if (levels[size_t(k)] >= maxLevel[size_t(k)]) {
        if (ui::Button* buy = buyButton(k)) buy->loadTextureNormal(kFullPicture, ui::TextureType::Frame);
        if (label) label->setString("0000");
    } else if (label) {
        label->setString(std::to_string(nextPrice(k)));
    }
}

void GrowupScene::showCoins() {
    if (labelMoney) labelMoney->setString(coinText(coins));
}

void GrowupScene::initLevelAndMoney() {
    // Levels come first, since showPrice() and recommendFire() both read them. Bars are only
    // switched on here; those above the level keep the state the layout gave them.
    for (int k = 0; k < kAttributes; ++k) {
        levels[size_t(k)] = getSetting(kLevelKeys[size_t(k)]);
        for (int n = 1; n <= levels[size_t(k)]; ++n) {
            if (ui::Widget* b = bar(k, n)) b->setVisible(true);
        }
        showPrice(k);
    }
    recommendFire();
    MainScene* opener = battle.get();
    // A living battle's own coin count is shown in place of the saved one.
    coins = opener ? opener->money : getSetting(IntSetting::money);
    showCoins();
}

// The recommendation table's first four elements are, in the shop, fire power, shield, rage and
// special kill: the shop's own first four rows.
void GrowupScene::recommendFire() {
    MyData* data = MyData::sharedMyData();
    data->parse(kRecommendations);
    std::string member = MenuLayout::numbered("%dPass", getSetting(IntSetting::selectPassIndex));
    for (int k = 0; k < 4; ++k) {
        // Capped at the top level so that no bar beyond it is asked for. With level 2 and a
        // recommendation of 4, bars 3 and 4 blink red; at level 4 or higher none do.
        int recommended = std::min(data->getInt(unsigned(k), member.c_str()), maxLevel[size_t(k)]);
        for (int n = levels[size_t(k)] + 1; n <= recommended; ++n) {
            ui::Widget* b = bar(k, n);
            if (!b) continue;
            // This method runs again after each purchase, so the earlier endless blink is stopped
            // first; otherwise a second one would pile up on the same bar. The opacity is reset
            // because the blink may have been cut off half faded.
            b->stopAllActions();
            b->setVisible(true);
            b->setColor({255, 0, 0});
            b->setOpacity(255);
            b->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f))));
        }
    }
}

void GrowupScene::buttonGrowupCallback(Ref* sender, TouchType type) {
    if (type != TouchType::Ended) return;
    MenuLayout::playButtonSound();
    auto* button = dynamic_cast<ui::Widget*>(sender);
    if (!button) return;
    int k = button->getTag();
    if (k < 0 || k >= kAttributes) return;
    coins = getSetting(IntSetting::money);
    // A reference into levels, so raising it below is at once visible to showPrice() and
    // recommendFire().
    int& level = levels[size_t(k)];
    if (level >= maxLevel[size_t(k)]) {
        // A full row returns before the touch count at the end, so the tutorial is finished here;
        // otherwise a player whose only enabled button is full could not get out of it.
        if (!tutorialDone) finishTutorial();
        return;
    }
    // The cost is taken before the level rises. From level 2 with 500 coins and a price of 300,
    // the level becomes 3, 200 coins stay and the label moves on to the price of level 4.
    int cost = price(k, level + 1);
    if (coins >= cost) {
        ++level;
        if (ui::Widget* b = bar(k, level)) {
            // The bar may still be blinking red as a recommendation, so it is stopped and put back
            // to plain white.
            b->stopAllActions();
            b->setVisible(true);
            b->setColor({255, 255, 255});
            b->setOpacity(255);
        }
        setSetting(kLevelKeys[size_t(k)], level);
        showPrice(k);
        coins -= cost;
        showCoins();
        setSetting(IntSetting::money, coins);
        recommendFire();
    }
    // Touches count whether or not the purchase went through, so a player short of coins still
    // leaves the tutorial after two.
    if (!tutorialDone && ++tutorialTouches >= 2) finishTutorial();
}

// Both callers check tutorialDone first and it is set here at once, so this runs once per shop and
// the key listener is added a single time.
void GrowupScene::finishTutorial() {
    tutorialDone = true;
    setSetting(BoolSetting::isGuide, true);
    setAllButtonEnable(true);
    if (ui::Widget* guide = ui::seekWidgetByName(layout, "Panel_guide1")) guide->setVisible(false);
    MenuLayout::onKeyReleased(this, [this](KeyCode code, Event* event) { onKeyReleased(code, event); });
}

void GrowupScene::buttonPanelCallback(Ref* sender, TouchType type) {
    if (type != TouchType::Ended) return;
    auto* row = dynamic_cast<Node*>(sender);
    // A row tagged 3 has its bubble under tag 1003. A bubble already on show is left alone, so a
    // second tap does not start another fade on top of the first.
    Node* bubble = row ? row->getChildByTag(row->getTag() + kBubbleTag) : nullptr;
    if (!bubble || bubble->isVisible()) return;
    Node* text = bubble->getChildByTag(1);
    bubble->setVisible(true);
    if (text) text->runAction(FadeOut::create(6));
    // Once the six seconds are up the bubble is hidden before its opacity goes back to full, ready
    // for the next tap. The raw pointers hold because the action runs on the bubble itself and the
    // text is its child.
    bubble->runAction(Sequence::create(FadeOut::create(6), CallFunc::create([bubble, text] {
                                           bubble->setVisible(false);
                                           bubble->setOpacity(255);
                                           if (text) text->setOpacity(255);
                                       })));
}

void GrowupScene::buttonBackCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    MenuLayout::playButtonSound();
    backCallBack();
}

void GrowupScene::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::Back) backCallBack();
}

// Back into the battle underneath with the coins left, the bombs owned and the fire power bought
// (its pattern restarted when it changed); else to the level map.
void GrowupScene::backCallBack() {
    MainScene* opener = battle.get();
    // Both conditions are needed: the setting says that a battle is underneath, and the weak
    // pointer says that it still exists.
    if (getSetting(BoolSetting::isMainScene) && opener) {
        opener->money = coins;
        opener->showMoney();
        opener->bombCount = getSetting(IntSetting::daZhaoNum);
        opener->showBombCount();
        int fire = getSetting(IntSetting::weiliLevel);
        if (MainRole_Armature* role = player.get()) {
            // The new level is set before the attack restarts, so the restarted pattern can use
            // it. With the level unchanged the running attack is left alone.
            role->firePowerLevel = fire;
            if (fire != fireLevelAtOpening) {
                role->stopAttack();
                role->swithAttack();
            }
        }
        // The battle runs again, so going to the background pauses it as before.
        isInMainScene = true;
        SceneFlow::shopBack();
        // Cleared only after shopBack(), which therefore runs with the setting still true here but
        // already false in the map case below. Keep this order if you touch either branch.
        setSetting(BoolSetting::isMainScene, false);
        return;
    }
    setSetting(BoolSetting::isMainScene, false);
    SceneFlow::shopBack();
}

// Covers the Back button and the buy buttons only; the rows themselves stay touchable, so
// description bubbles open during the tutorial too.
void GrowupScene::setAllButtonEnable(bool enabled) {
    if (buttonBack) buttonBack->setTouchEnabled(enabled);
    for (int k = 0; k < kAttributes; ++k) {
        if (ui::Button* buy = buyButton(k)) buy->setTouchEnabled(enabled);
    }
}
