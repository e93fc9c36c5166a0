/*
 * Runs the level map: the level buttons, an arrow over the chosen one, a background that slides
 * with the choice, and a chart of owned against recommended attributes. init() reads the settings
 * and then takes one of two ways: with the tutorial done it adds the full set of controls,
 * otherwise it locks the buttons and lets timed guide steps open them one by one. A touched level
 * passes through buttonPassCallback(), which redraws the chart, arrow and background but saves
 * nothing. The choice is stored in leaveWithLevel(), on the way to the battle or the upgrades.
 */
#include "menus/SeclectPassScene.h"
#include "menus/PracticeReplayButtons.h"

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "app/CoinText.h"
#include "app/GameFlags.h"
#include "app/MyData.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "automation/DumpValue.h"
#include "base/Create.h"
#include "cache/AnimationCache.h"
#include "menus/DailyLadder.h"
#include "menus/ReceivingDaily.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"
#include "ui/TextAtlas.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "ZQV_UI/ZQV_UI_selectPass.ExportJson";
constexpr const char* kRecommendFile = "data/ZQV_RecommendFire_Data.json";
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kMissing{255, 40, 40};

// The chart rows top to bottom: their attribute's settings key (the element of the
// recommendation table is the row's index).
constexpr IntSetting kRowAttribute[SeclectPassScene::kChartRows] = {IntSetting::weiliLevel, IntSetting::baozouLevel,
                                                                    IntSetting::hudunLevel, IntSetting::bishaLevel};

std::string numbered(const char* pattern, int n) {
    // snprintf() never writes past the buffer; a longer result would be cut to 95 characters.
    char text[96];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

} // namespace

Scene* SeclectPassScene::scene() {
    Scene* scene = Scene::create();
    if (SeclectPassScene* layer = create()) scene->addChild(layer);
    return scene;
}

SeclectPassScene* SeclectPassScene::create() {
    return initAndAutorelease(new SeclectPassScene());
}

bool SeclectPassScene::init() {
    if (!Layer::init()) return false;
    AudioEngine::shared().stopAllEffects();
    layout_ = MenuLayout::load(this, kLayoutFile, 2);
    // Wired in both cases. In the tutorial Play is held back only by having its touch turned off,
    // so a guide step just has to turn it on.
    buttonPlay_ = MenuLayout::wire(layout_, "Button_play", this, &SeclectPassScene::buttonPlayCallback);
    buttonShengji_ = MenuLayout::find<ui::Button>(layout_, "Button_shengji");
    labelMoney_ = MenuLayout::find<ui::TextAtlas>(layout_, "Label_money");
    panel129_ = MenuLayout::find(layout_, "Panel_129");
    tutorialDone_ = getSetting(BoolSetting::isGuide);
    if (tutorialDone_) {
        MenuLayout::wire(static_cast<ui::Widget*>(buttonShengji_), this, &SeclectPassScene::buttonShengjiCallback);
        PracticeReplayButtons::addTo(this);
        if (ReceivingDaily* daily = ReceivingDaily::create(this)) addChild(daily, 1000);
        MenuLayout::onBackKey(this, [this] { onKeyReleased(); });
    } else {
        // Both are set to exactly 1 on each visit until the tutorial is done, whatever was stored
        // before.
        setSetting(IntSetting::daZhaoNum, 1);
        setSetting(IntSetting::hudunNum, 1);
        // Each guide step opens only the button it points at.
        setAllButtonEnable(false);
        ui::Widget* monkey = MenuLayout::find(layout_, "monkey");
        // Tells the two tutorial visits apart: not set leads to choosing a level, set leads to the
        // upgrade button.
        if (!getSetting(BoolSetting::isGuideing)) {
            if (monkey) monkey->setVisible(true);
            scheduleOnce(&SeclectPassScene::guideFirstVisit, 2.0f);
        } else {
            if (monkey) monkey->setVisible(true);
            setSpeech("ZQV_UI_mainScene/guide_main_7.png");
            scheduleOnce(&SeclectPassScene::guideAfterBattle, 3.0f);
        }
    }
    // These must be read before initBg(), which uses them for the buttons, the background and the
    // chart. The selected and the shown level start equal, so touching the level already on
    // display changes nothing.
    unlockedLevel_ = getSetting(IntSetting::nextPassIndex);
    selectedLevel_ = shownLevel_ = getSetting(IntSetting::selectPassIndex);
    initBg();
    if (isReplayBGM) {
        // Cleared once used, so the music starts again only after a scene that stopped it and
        // asked for this.
        isReplayBGM = false;
        MenuLayout::playMusic("sound/menu.mp3");
    }
    arrow_ = Sprite::create("selectPassScene_jiantou.png");
    if (arrow_) {
        addChild(arrow_, 999);
        placeArrow(selectedLevel_);
    }
    if (Animation* glow = AnimationCache::shared().getAnimation("shengjiAnimation")) {
        auto* sprite = Sprite::create();
        sprite->setPosition(205, 470);
        addChild(sprite, 100);
        sprite->runAction(RepeatForever::create(Animate::create(glow)));
    }
    isInMainScene = false;
    return true;
}

void SeclectPassScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
}

// A level button's tag is its level number; buttonPassCallback() relies on the same rule to get
// from the button back to the level.
ui::Button* SeclectPassScene::levelButton(int level) const {
    return panel129_ ? dynamic_cast<ui::Button*>(panel129_->getChildByTag(level)) : nullptr;
}

ui::Widget* SeclectPassScene::chartBar(int row, int bar) const {
    // Rows count from 0 and their panels' tags from 101, so row 2 is the child with tag 103. Bars
    // are found by name and count from 1.
    Node* panel = panel129_ ? panel129_->getChildByTag(101 + row) : nullptr;
    return MenuLayout::find(panel, numbered("tiao%d", bar));
}

void SeclectPassScene::initBg() {
    for (int level = 1; level <= kLevels; ++level) {
        ui::Button* button = levelButton(level);
        if (!button) continue;
        // Locked levels are wired too; they differ in their picture, and buttonPassCallback()
        // turns their touches away.
        MenuLayout::wire(static_cast<ui::Widget*>(button), this, &SeclectPassScene::buttonPassCallback);
        const char* pattern = level <= unlockedLevel_ ? "selectPassScene/selectPassSceneBTN_%d_01.png"
                                                      : "selectPassScene/selectPassSceneBTN_%d_02.png";
        button->loadTextureNormal(numbered(pattern, level), ui::TextureType::Frame);
    }
    Sprite* bg = Sprite::createWithSpriteFrameName(numbered("selectPassBg_%d.jpg", selectedLevel_));
    // A missing picture still needs a sprite under this tag, because slideBackground() does
    // nothing unless it finds both.
    if (!bg) bg = Sprite::create();
    bg->setPosition(kBgX, kBgY);
    addChild(bg, 1, kBgTag);
    Sprite* spare = Sprite::create();
    spare->setPosition(kBgInX, kBgY);
    addChild(spare, 1, kSpareBgTag);
    initMoney();
    recommendFire();
}

void SeclectPassScene::initMoney() {
    if (labelMoney_) labelMoney_->setString(coinText(getSetting(IntSetting::money)));
}

// Redraws the chart for selectedLevel_ in two passes: first every bar is hidden and reset, then
// those needed are shown. The results stay in owned_ and recommended_, which dumpFields() reports.
void SeclectPassScene::recommendFire() {
    for (int row = 0; row < kChartRows; ++row) {
        for (int bar = 1; bar <= barsInRow(row); ++bar) {
            if (ui::Widget* tiao = chartBar(row, bar)) {
                // A bar may still be blinking from the level before. Stopping it can leave it half
                // faded, so colour and opacity are set back as well.
                tiao->stopAllActions();
                tiao->setVisible(false);
                tiao->setColor(kWhite);
                tiao->setOpacity(255);
            }
        }
    }
    MyData* data = MyData::sharedMyData();
    data->parse(kRecommendFile);
    // The table's member for level 3 is "3Pass".
    std::string member = numbered("%dPass", selectedLevel_);
    for (int row = 0; row < kChartRows; ++row) {
        // A value beyond the row's bars shows the whole row (the table is meant to stay within it).
        owned_[row] = std::clamp(getSetting(kRowAttribute[row]), 0, barsInRow(row));
        recommended_[row] = std::clamp(data->getInt(unsigned(row), member.c_str()), 0, barsInRow(row));
        // Owned bars are white and those short of the recommendation blink red: with 3 owned and 5
        // recommended, bars 1 to 3 are white and 4 and 5 blink. With 5 owned and 3 recommended all
        // five are white.
        for (int bar = 1; bar <= std::max(owned_[row], recommended_[row]); ++bar) {
            ui::Widget* tiao = chartBar(row, bar);
            if (!tiao) continue;
            tiao->setVisible(true);
            if (bar > owned_[row]) {
                tiao->setColor(kMissing);
                tiao->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f))));
            }
        }
    }
}

Vec2 SeclectPassScene::arrowPlace(int level) const {
    ui::Button* button = levelButton(level);
    if (!button || !button->getParent()) return {240, 400};
    // The button's position is in its panel's coordinates and the arrow is a child of this layer,
    // so the point goes through world space. The arrow sits 50 points above the button's position.
    return convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition())) + Vec2{0, 50};
}

void SeclectPassScene::placeArrow(int level) {
    if (!arrow_) return;
    Vec2 place = arrowPlace(level);
    arrow_->stopAllActions();
    arrow_->setPosition(place);
    // Place puts the arrow back on the exact spot after each move of 20 points down. MoveBy alone
    // is relative and would carry it further down with every round.
    arrow_->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.3f, {0, -20}), Place::create(place))));
}

void SeclectPassScene::slideBackground(int level) {
    auto* incoming = dynamic_cast<Sprite*>(getChildByTag(kSpareBgTag));
    auto* outgoing = dynamic_cast<Sprite*>(getChildByTag(kBgTag));
    if (!incoming || !outgoing) return;
    // Both finish their slide (a quick second choice stops them where they are) before the new
    // pair swaps tags.
    incoming->stopAllActions();
    outgoing->stopAllActions();
    incoming->setPosition(kBgInX, kBgY);
    incoming->setSpriteFrame(numbered("selectPassBg_%d.jpg", level));
    // The tags are swapped as the slide starts, not when it ends. A second choice within the 0.2
    // seconds thus finds the picture now coming in as the one to send out.
    incoming->setTag(kBgTag);
    outgoing->setTag(kSpareBgTag);
    incoming->runAction(MoveTo::create(0.2f, {kBgX, kBgY}));
    outgoing->runAction(MoveTo::create(0.2f, {kBgOutX, kBgY}));
}

void SeclectPassScene::buttonPassCallback(Ref* sender, MenuLayout::TouchType type) {
    if (type != MenuLayout::TouchType::Ended) return;
    MenuLayout::playButtonSound();
    auto* button = dynamic_cast<Node*>(sender);
    int level = button ? button->getTag() : 0;
    // Level 0 stands for a sender that is not a node. The highest unlocked level itself may be
    // chosen; a level already shown would only restart the animations.
    if (level < 1 || level > unlockedLevel_ || level == shownLevel_) return;
    // Set before recommendFire(), which reads the level from this field and not from an argument.
    selectedLevel_ = level;
    recommendFire();
    placeArrow(level);
    slideBackground(level);
    shownLevel_ = level;
}

void SeclectPassScene::buttonPlayCallback(Ref*, MenuLayout::TouchType type) {
    if (type == MenuLayout::TouchType::Ended) leaveWithLevel(SceneFlow::levelMapPlay);
}

void SeclectPassScene::buttonShengjiCallback(Ref*, MenuLayout::TouchType type) {
    if (type == MenuLayout::TouchType::Ended) leaveWithLevel(SceneFlow::levelMapUpgrade);
}

// The shared exit for Play and the upgrade button; `go` is the SceneFlow step to take. The level
// is stored before it runs, and init() reads it back on the next visit.
void SeclectPassScene::leaveWithLevel(void (*go)()) {
    MenuLayout::playButtonSound();
    setSetting(IntSetting::selectPassIndex, selectedLevel_);
    // One way out: a second tap during the fade starts no second one.
    if (buttonPlay_) buttonPlay_->setTouchEnabled(false);
    if (buttonShengji_) buttonShengji_->setTouchEnabled(false);
    go();
}

// Second step of the first visit: the touch on level 1 moves the guide on to Play and opens that
// button. The level needs no selecting here.
void SeclectPassScene::buttonPassGuideCallback(Ref*, MenuLayout::TouchType type) {
    if (type != MenuLayout::TouchType::Ended) return;
    MenuLayout::playButtonSound();
    if (ui::Widget* guide1 = MenuLayout::find(layout_, "Panel_guide1")) guide1->setVisible(false);
    if (ui::Widget* guide2 = MenuLayout::find(layout_, "Panel_guide2")) guide2->setVisible(true);
    setSpeech("selectPassScene/guide_speak3.png");
    if (buttonPlay_) buttonPlay_->setTouchEnabled(true);
}

void SeclectPassScene::onKeyReleased() {
    SceneFlow::levelMapBack();
}

// Used to lock the map in the tutorial and while ReplayPanel plays a replay. It turns on locked
// levels as well, which does no harm to the choice because buttonPassCallback() checks the level
// again.
void SeclectPassScene::setAllButtonEnable(bool enable) {
    for (int level = 1; level <= kLevels; ++level) {
        if (ui::Button* button = levelButton(level)) button->setTouchEnabled(enable);
    }
    if (buttonShengji_) buttonShengji_->setTouchEnabled(enable);
    if (buttonPlay_) buttonPlay_->setTouchEnabled(enable);
    // The practice and replay buttons, once the tutorial has added them
    for (const char* name : {"Button_practice", "Button_replays"}) {
        if (auto* button = dynamic_cast<ui::Button*>(getChildByName(name))) button->setTouchEnabled(enable);
    }
}

void SeclectPassScene::onGetPerAward(int day) {
    // The award is granted first, since initMoney() reads the stored amount and would otherwise
    // show the old one.
    DailyLadder::grant(day);
    initMoney();
}

// Runs two seconds after init(), which had turned every button off, and opens level 1 alone with
// the guide's own handler.
void SeclectPassScene::guideFirstVisit(float) {
    ui::Button* level1 = levelButton(1);
    MenuLayout::wire(static_cast<ui::Widget*>(level1), this, &SeclectPassScene::buttonPassGuideCallback);
    if (level1) level1->setTouchEnabled(true);
    setSpeech("selectPassScene/guide_speak2.png");
    if (ui::Widget* guide1 = MenuLayout::find(layout_, "Panel_guide1")) guide1->setVisible(true);
}

void SeclectPassScene::guideAfterBattle(float) {
    setSpeech("selectPassScene/guide_speak5.png");
    if (ui::Widget* guide3 = MenuLayout::find(layout_, "Panel_guide3")) guide3->setVisible(true);
    // init() wires this button only when the tutorial is done, so the guide has to do it before
    // turning it on.
    MenuLayout::wire(static_cast<ui::Widget*>(buttonShengji_), this, &SeclectPassScene::buttonShengjiCallback);
    if (buttonShengji_) buttonShengji_->setTouchEnabled(true);
}

void SeclectPassScene::setSpeech(const char* frame) {
    if (auto* speech = MenuLayout::find<ui::ImageView>(layout_, "guide_speak1"))
        speech->loadTexture(frame, ui::TextureType::Frame);
}

void SeclectPassScene::dumpFields(DumpValue& out) const {
    out.set("selectedLevel", DumpValue::integer(selectedLevel_));
    out.set("shownLevel", DumpValue::integer(shownLevel_));
    out.set("unlockedLevel", DumpValue::integer(unlockedLevel_));
    out.set("tutorialDone", DumpValue::boolean(tutorialDone_));
    DumpValue locked = DumpValue::array();
    // The array counts from 0 and levels from 1: its first element is level 1.
    for (int level = 1; level <= kLevels; ++level) locked.push(DumpValue::boolean(level > unlockedLevel_));
    out.set("locked", std::move(locked));
    // Stays an empty value when the arrow's picture could not be loaded.
    DumpValue arrow;
    if (arrow_) {
        arrow = DumpValue::object();
        arrow.set("x", DumpValue::real(arrow_->getPositionX()));
        arrow.set("y", DumpValue::real(arrow_->getPositionY()));
        // placeArrow() gives the arrow an endless action, so a running action means that it is
        // bobbing.
        arrow.set("bobbing", DumpValue::boolean(arrow_->getNumberOfRunningActions() > 0));
    }
    out.set("arrow", std::move(arrow));
    out.set("money", DumpValue::string(labelMoney_ ? labelMoney_->getString() : ""));
    DumpValue chart = DumpValue::array();
    for (int row = 0; row < kChartRows; ++row) {
        DumpValue item = DumpValue::object();
        item.set("owned", DumpValue::integer(owned_[row]));
        item.set("recommended", DumpValue::integer(recommended_[row]));
        chart.push(std::move(item));
    }
    out.set("chart", std::move(chart));
    ui::Widget* playButton = buttonPlay_;
    out.set("playEnabled", DumpValue::boolean(playButton && playButton->isTouchEnabled()));
}
