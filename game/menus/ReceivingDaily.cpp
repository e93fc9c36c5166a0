/*
 * Offers the daily reward and records its claim. init blocks the map's buttons, checks the dates
 * and either builds the panel or closes at once. A tap on the claim button goes through OnLingQu
 * to getCallback, which checks the date again, grants the rung, stores the streak and date, and
 * closes. Closing hides the panel and gives the map its buttons back, but leaves the node in
 * place. The map is held weakly, so each use checks that it still exists.
 */
#include "menus/ReceivingDaily.h"

#include "actions/Animate.h"
#include "actions/DelayTime.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "app/Global.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "automation/DumpValue.h"
#include "base/Create.h"
#include "cache/AnimationCache.h"
#include "menus/MenuLayout.h"
#include "menus/SeclectPassScene.h"
#include "scene/LayerColor.h"
#include "scene/Sprite.h"
#include "settings/SettingsStore.h"
#include "ui/Button.h"

using namespace engine;

namespace {

constexpr const char* kPanelPicture = "ReceivingDaily/meirijiangli_mrjl01.png";
constexpr const char* kClaimPicture = "ReceivingDaily/meirijiangli_djlqf.png";
constexpr const char* kHighlightPicture = "ReceivingDaily/kuang01.png";
constexpr Color4B kShade{0, 0, 0, 120};

/// Where each day's picture sits inside the panel picture, day 1 first.
constexpr std::array<Vec2, DailyLadder::kDays> kDayPlaces{
    {{81, 313.5f}, {184, 313.5f}, {286, 313.5f}, {389, 313.5f}, {81, 140.5f}, {184, 140.5f}, {286, 140.5f}}};
constexpr Vec2 kClaimPlace{389, 140.5f};
constexpr float kHighlightRise = 15;
constexpr int kOnTop = 100;

} // namespace

ReceivingDaily::ReceivingDaily(SeclectPassScene* map) : map_(map) {}

ReceivingDaily* ReceivingDaily::create(SeclectPassScene* map) {
    ReceivingDaily* panel = initAndAutorelease(new ReceivingDaily(map));
    // Registered even when nothing is offered, because init succeeds in that case too; the panel
    // is then merely hidden.
    if (panel) Global::instance()->dailyLayer = panel;
    return panel;
}

bool ReceivingDaily::init() {
    if (!Layer::init()) return false;
    if (SeclectPassScene* map = map_.get()) map->setAllButtonEnable(false);
    DailyLadder::Check today = DailyLadder::check(DailyLadder::lastTaken(), DailyLadder::today());
    // A broken streak is stored as 0 before nextRung reads it below, or the old count would decide
    // the rung.
    if (today.resetStreak) {
        setSetting(IntSetting::continueDays, 0);
        SettingsStore::shared().flush();
    }
    offered_ = today.offer;
    dayIndex_ = DailyLadder::nextRung(getSetting(IntSetting::continueDays));
    if (offered_)
        buildPanel();
    else
        close();
    return true;
}

void ReceivingDaily::buildPanel() {
    addChild(LayerColor::create(kShade));
    Sprite* panel = Sprite::create(kPanelPicture);
    // An empty sprite stands in for a missing panel picture, so the day pictures and the claim
    // button still have a parent.
    if (!panel) panel = Sprite::create();
    panel->setPosition(240, 400);
    addChild(panel, 1);
    for (int day = 1; day <= DailyLadder::kDays; ++day) {
        Sprite* picture = Sprite::create(MenuLayout::numbered("ReceivingDaily/meirijiangli_d%d.png", day));
        // A missing picture leaves its entry in days_ null, and the other days keep their places.
        if (!picture) continue;
        picture->setPosition(kDayPlaces[size_t(day - 1)]);
        panel->addChild(picture);
        days_[size_t(day - 1)] = picture;
    }
    highlight_ = Sprite::create(kHighlightPicture);
    if (highlight_) {
        // Rungs count from 1 and places from 0. Day 1 sits at (81, 313.5), so its highlight goes
        // to (81, 328.5).
        highlight_->setPosition(kDayPlaces[size_t(dayIndex_ - 1)] + Vec2{0, kHighlightRise});
        panel->addChild(highlight_, kOnTop);
        FrameAnimationLoad glow{kHighlightAnimation, "ReceivingDaily/kuang0%d.png", 1, 3, false, 0.1f, true};
        // Registration comes before the cache lookup for the same name; if the lookup still finds
        // nothing, the highlight stays as a still picture.
        LoadingScene::registerFrameAnimation(glow);
        if (Animation* animation = AnimationCache::shared().getAnimation(kHighlightAnimation))
            highlight_->runAction(RepeatForever::create(Animate::create(animation)));
    }
    // The same picture serves both button states, so the pulse below is what makes the button
    // stand out.
    claimButton_ = ui::Button::create(kClaimPicture, kClaimPicture);
    if (claimButton_) {
        claimButton_->setName(kClaimButton);
        claimButton_->setPosition(kClaimPlace);
        panel->addChild(claimButton_, kOnTop);
        claimButton_->addTouchEventListener([this](Ref* sender, MenuLayout::TouchType type) {
            if (type == MenuLayout::TouchType::Ended) OnLingQu(sender);
        });
        // One pulse lasts 0.75 seconds: a quarter shrinking to 0.9, a quarter growing to 1.1 and a
        // quarter at rest.
        claimButton_->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.25f, 0.9f), ScaleTo::create(0.25f, 1.1f), DelayTime::create(0.25f))));
    }
}

void ReceivingDaily::OnLingQu(Ref*) {
    MenuLayout::playButtonSound();
    getCallback();
}

void ReceivingDaily::getCallback() {
    // A second call after a successful claim must not grant the rung again.
    if (claimed_) return;
    // The date again at the moment of the claim: with the clock set back while the panel was
    // open, to the day of the last taking or before it, nothing is granted (one reward a day).
    DailyLadder::Date today = DailyLadder::today();
    DailyLadder::Date last = DailyLadder::lastTaken();
    if (DailyLadder::check(last, today).offer) {
        // While the map lives, it handles the award; if it is gone, the ladder grants the rung
        // directly, so the claim is not lost.
        if (SeclectPassScene* map = map_.get())
            map->onGetPerAward(dayIndex_);
        else
            DailyLadder::grant(dayIndex_);
        // Streak and date are stored together, since the next check compares against this date and
        // the next rung follows from this count.
        setSetting(IntSetting::continueDays, dayIndex_);
        setSetting(IntSetting::year, today.year);
        setSetting(IntSetting::month, today.month);
        setSetting(IntSetting::day, today.day);
        claimed_ = true;
    }
    // Runs on a refused claim too; the panel then closes with claimed_ still false.
    SettingsStore::shared().flush();
    // With touches off, claimable() turns false whether or not the reward was granted.
    if (claimButton_) claimButton_->setTouchEnabled(false);
    close();
}

void ReceivingDaily::delete_MeiRiLayer() {
    close();
}

void ReceivingDaily::close() {
    if (SeclectPassScene* map = map_.get()) map->setAllButtonEnable(true);
    // Hidden rather than removed, so claimed() and the state dump can still be read afterwards.
    setVisible(false);
}

bool ReceivingDaily::claimable() const {
    // The button is tested for null before its touch state is read, as it is not built when
    // nothing is offered.
    return offered_ && !claimed_ && isVisible() && claimButton_ && claimButton_->isTouchEnabled();
}

void ReceivingDaily::dumpFields(DumpValue& out) const {
    out.set("shown", DumpValue::boolean(isVisible()));
    out.set("offered", DumpValue::boolean(offered_));
    out.set("dayIndex", DumpValue::integer(dayIndex_));
    out.set("claimable", DumpValue::boolean(claimable()));
    out.set("claimed", DumpValue::boolean(claimed_));
    DumpValue highlight;
    if (highlight_) {
        highlight = DumpValue::object();
        // Coordinates are relative to the panel picture, not the screen.
        highlight.set("x", DumpValue::real(highlight_->getPositionX()));
        highlight.set("y", DumpValue::real(highlight_->getPositionY()));
    }
    out.set("highlight", std::move(highlight));
}
