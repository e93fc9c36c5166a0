#include "autoplay/AutoPlayer.h"

#include "app/SettingsKeys.h"
#include "automation/DumpValue.h"
#include "battle/CollisionShapes.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "enemies/bosses/Boss_Armature.h"
#include "field/coinstage/GemMoneyBg.h"
#include "field/pickups/GemMove.h"
#include "player/MainRole_Armature.h"
#include "scene/ProgressTimer.h"
#include "ui/Widget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using engine::Director;
using engine::Rect;
using engine::Vec2;

namespace {

// The character's playfield (the steering clamps it there).
constexpr float kMinX = 80, kMaxX = 400, kMinY = 62, kMaxY = 738;
const Rect kField(kMinX, kMinY, kMaxX - kMinX, kMaxY - kMinY);
// Frames a tap on a button holds the character still: the tap, the lift, the finger put back.
constexpr int kTapFrames = 3;
// The highest it goes for a prop or a gem (the magnet reaches 150 points).
constexpr float kHighestPickup = 330;
// Where the character waits, how far below what it shoots it stays, and between which heights.
constexpr float kRestY = 170, kBelowEnemy = 320, kLowestAim = 150, kHighestAim = 240;
// Points of room kept around the character's outline.
constexpr float kMargin = 3;
// The berth a path keeps from threats when it can.
constexpr float kBerth = 14;
// How near the side and bottom edges a place starts to cost, and how much a point nearer (a spray
// or an aimed stream coming down pins a character there: the room to dodge is on one side only).
constexpr float kSideRoom = 100, kSideCost = 12, kBottomRoom = 120, kBottomCost = 25;
// The threats nearest the character that the look-ahead follows.
constexpr size_t kThreatsLookedAt = 400;
// A hit this many frames away whatever the character does cannot be dodged (a tap takes two).
constexpr int kTrapped = 10;
constexpr std::array<const char*, 3> kButtons{"Button_jiaqiang", "Button_dazhao", "Button_hudun"};

Vec2 clampToField(Vec2 p) {
    return {std::clamp(p.x, kMinX, kMaxX), std::clamp(p.y, kMinY, kMaxY)};
}

// The offsets from `from` of a finger heading for `to` at the finger's speed, frame by frame.
void pathTo(Vec2 from, Vec2 to, std::vector<Vec2>& path) {
    path.resize(ThreatForecast::kHorizon);
    Vec2 d = to - from;
    float length = d.length();
    for (int t = 1; t <= ThreatForecast::kHorizon; ++t) {
        float travelled = std::min(length, AutoPlayer::kFingerSpeed * float(t));
        path[size_t(t - 1)] = length > 0 ? d * (travelled / length) : Vec2{0, 0};
    }
}

bool g_injecting = false;

} // namespace

bool AutoPlayer::injecting() {
    return g_injecting;
}

void AutoPlayer::touch(Touch kind, Vec2 point) {
    Director& director = Director::instance();
    g_injecting = true;
    switch (kind) {
    case Touch::Began:
        director.touchBegan(point);
        break;
    case Touch::Moved:
        director.touchMoved(point);
        break;
    case Touch::Ended:
        director.touchEnded(point);
        break;
    }
    g_injecting = false;
}

void AutoPlayer::release() {
    if (fingerDown_) touch(Touch::Ended, finger_);
    fingerDown_ = false;
    tapping_ = false;
}

void AutoPlayer::tapAt(Vec2 point) {
    if (fingerDown_) touch(Touch::Ended, finger_);
    fingerDown_ = false;
    finger_ = point;
    touch(Touch::Began, point);
    tapping_ = true;
    ++taps_;
}

bool AutoPlayer::tapWidget(MainScene& scene, const char* name) {
    engine::ui::Widget* button = scene.hud ? engine::ui::seekWidgetByName(scene.hud, name) : nullptr;
    if (!button || !button->isVisible() || !button->isTouchEnabled() || !button->isEnabled()) return false;
    const engine::Size& size = button->getContentSize();
    tapAt(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

bool AutoPlayer::onButton(const MainScene& scene, Vec2 point) {
    for (const char* name : kButtons) {
        engine::ui::Widget* button = scene.hud ? engine::ui::seekWidgetByName(scene.hud, name) : nullptr;
        if (!button) continue;
        const engine::Size& size = button->getContentSize();
        Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
        if (std::abs(point.x - centre.x) < size.width / 2 + 20 && std::abs(point.y - centre.y) < size.height / 2 + 20)
            return true;
    }
    return false;
}

void AutoPlayer::onFrame(MainScene& scene) {
    ++frames_;
    if (tapping_) {
        touch(Touch::Ended, finger_);
        tapping_ = false;
        return;
    }
    MainRole_Armature* role = scene.mainRole;
    if (!role) return;
    // The opening dialogue's backdrop takes every touch: a page on each tap, one tap a second.
    if (scene.dialogueLayer.get()) {
        aimKind_ = "dialogue";
        dodging_ = false;
        if (frames_ - lastDialogueTap_ >= 60) {
            lastDialogueTap_ = frames_;
            tapAt({240, 400});
        }
        return;
    }
    Vec2 at = role->getPosition();
    CollisionShapes shapes(*role, scene.roleRects);
    ThreatForecast::Body body;
    if (shapes.empty()) {
        body.rects.push_back(role->getMyBoundingBox());
    } else {
        for (const Rect& part : shapes.rects()) body.rects.push_back(part.grownBy(kMargin));
    }
    body.bounds = body.rects.front();
    for (const Rect& part : body.rects) body.bounds = body.bounds.unionWithRect(part);

    forecast_.observe(scene);
    forecast_.keepNearest(at, kThreatsLookedAt);
    chooseAim(scene, at);
    aim_ = outOfZones(body, at, aim_);
    heading_ = choosePlace(body, at);
    if (pressButtons(scene, body, at)) return;

    Vec2 d = heading_ - at;
    float length = d.length();
    if (length > kFingerSpeed) d = d * (kFingerSpeed / length);
    steer(scene, d, at);
}

void AutoPlayer::steer(MainScene& scene, Vec2 delta, Vec2 at) {
    // The finger rides on the character; where it would leave the screen it is lifted and put
    // down again on the character (a swipe starts over).
    Vec2 next = finger_ + delta;
    bool offScreen = next.x < 2 || next.x > 478 || next.y < 2 || next.y > 798;
    if (fingerDown_ && offScreen) {
        touch(Touch::Ended, finger_);
        fingerDown_ = false;
    }
    if (!fingerDown_) {
        // Off the HUD's buttons (stacked in a bottom corner): a touch that starts on one is the
        // button's and steers nothing.
        Vec2 start = at;
        for (Vec2 offset : {Vec2{0, 0}, Vec2{0, 110}, Vec2{-120, 0}, Vec2{120, 0}, Vec2{0, 220}, Vec2{-120, 110}}) {
            start = at + offset;
            if (start.x > 2 && start.x < 478 && start.y > 2 && start.y < 798 && !onButton(scene, start)) break;
        }
        finger_ = start;
        touch(Touch::Began, finger_);
        fingerDown_ = true;
        return;
    }
    // The character moves by the finger's movement as the steering clamps it: move the finger by
    // what the character can follow, so the finger stays on it.
    Vec2 reach = clampToField(at + delta) - at;
    if (reach.x == 0 && reach.y == 0) return;
    finger_ = finger_ + reach;
    touch(Touch::Moved, finger_);
}

void AutoPlayer::chooseAim(MainScene& scene, Vec2 at) {
    // The coin stage: under the gem that will come down to the character's height soonest among
    // those it can still reach.
    float bestFall = std::numeric_limits<float>::max();
    bool coinStage = false;
    for (engine::Node* child : scene.getChildren()) {
        auto* gem = dynamic_cast<GemMoneyBg*>(child);
        if (!gem) continue;
        coinStage = true;
        Vec2 g = gem->getPosition();
        if (g.y < at.y - 10) continue;
        float frames = (g.y - at.y) / GemMoneyBg::kFallStep;
        if (std::abs(g.x - at.x) > kFingerSpeed * frames + 40) continue;
        if (frames < bestFall) {
            bestFall = frames;
            aim_ = clampToField({g.x, kRestY - 30});
        }
    }
    if (coinStage) {
        aimKind_ = "coin-stage";
        if (bestFall == std::numeric_limits<float>::max()) aim_ = {240, kRestY - 30};
        return;
    }
    // Boss 2's beam hangs from its muzzle as it darts about, faster than a finger: it is waited
    // out at the left edge, where its darts never take the muzzle (it wanders over x 100 to 379,
    // the muzzle 14 points right of it).
    if (ThreatForecast::beamingBoss(scene)) {
        aimKind_ = "beam";
        aim_ = {kMinX, std::clamp(at.y, kLowestAim, kHighestAim)};
        return;
    }
    // A prop on the field: near enough for the magnet.
    float bestProp = std::numeric_limits<float>::max();
    for (Prop* prop : scene.propList) {
        if (prop->phase != Prop::Phase::Bouncing && prop->phase != Prop::Phase::Thrown) continue;
        float d = prop->getPosition().distance(at);
        if (d < bestProp) {
            bestProp = d;
            // The magnet takes it from 150 points: no need to fly up into the enemies for it.
            Vec2 p = prop->getPosition();
            aim_ = clampToField({p.x, std::min(p.y, kHighestPickup)});
        }
    }
    if (bestProp < std::numeric_limits<float>::max()) {
        aimKind_ = "prop";
        return;
    }
    // A falling gem near by: under it.
    float bestGem = 220;
    bool gem = false;
    for (engine::Node* child : scene.getChildren()) {
        auto* drop = dynamic_cast<GemMove*>(child);
        if (!drop || !drop->falling) continue;
        Vec2 g = drop->getPosition();
        if (g.y < at.y - 20 || g.y > 600) continue;
        float d = std::abs(g.x - at.x) + 0.3f * (g.y - at.y);
        if (d < bestGem) {
            bestGem = d;
            gem = true;
            aim_ = clampToField({g.x, std::min({g.y, std::max(at.y, kLowestAim), kHighestPickup})});
        }
    }
    if (gem) {
        aimKind_ = "gem";
        return;
    }
    // Something to shoot: the boss, else the enemy nearest across.
    Enemy_Armature* target = static_cast<Enemy_Armature*>(scene.boss.get());
    if (target && target->state == ENEMY_DEAD) target = nullptr;
    if (!target) {
        float best = std::numeric_limits<float>::max();
        for (Enemy_Armature* enemy : scene.enemyList) {
            Vec2 e = enemy->getPosition();
            if (enemy->state == ENEMY_DEAD || e.y > 800 || e.y < at.y + 60) continue;
            float d = std::abs(e.x - at.x) + 0.2f * e.y;
            if (d < best) {
                best = d;
                target = enemy;
            }
        }
    }
    if (target) {
        Vec2 e = target->getPosition();
        aimKind_ = target == static_cast<Enemy_Armature*>(scene.boss.get()) ? "boss" : "enemy";
        aim_ = clampToField({e.x, std::clamp(e.y - kBelowEnemy, kLowestAim, kHighestAim)});
        return;
    }
    aimKind_ = "idle";
    aim_ = {240, kRestY};
}

Vec2 AutoPlayer::outOfZones(const ThreatForecast::Body& body, Vec2 at, Vec2 aim) const {
    // The nearest spot across from the aim that no warned-of area (a laser, a beam, a missile's
    // guide line, an airdrop, a boss missile's target) covers.
    static constexpr std::array<float, 11> kShifts{0, 30, -30, 60, -60, 100, -100, 150, -150, 220, -220};
    for (float shift : kShifts) {
        Vec2 spot = clampToField({aim.x + shift, aim.y});
        Vec2 offset = spot - at;
        bool covered = false;
        for (const ThreatForecast::Threat& threat : forecast_.threats()) {
            if (!ThreatForecast::isArea(threat.kind)) continue;
            if (body.bounds.movedBy(offset).intersectsRect(threat.box)) {
                covered = true;
                break;
            }
        }
        if (!covered) return spot;
    }
    return aim;
}

Vec2 AutoPlayer::choosePlace(const ThreatForecast::Body& body, Vec2 at) {
    ThreatForecast::Body wide = body;
    for (Rect& part : wide.rects) part = part.grownBy(kBerth);
    wide.bounds = wide.bounds.grownBy(kBerth);
    std::vector<Vec2> path;
    pathTo(at, aim_, path);
    gridBuilt_ = false;
    if (forecast_.firstHit(wide, path) == 0) {
        dodging_ = false;
        soonestHit_ = 0;
        goal_ = aim_;
        return aim_;
    }
    // A path through the threats, with a berth when there is one, else as close as it takes.
    grid_.build(forecast_.threats(), body, at, kField, kBerth);
    if (grid_.survival() < ThreatForecast::kHorizon) grid_.build(forecast_.threats(), body, at, kField, 0);
    gridBuilt_ = true;
    // Where it ends costs its distance from the aim, a corner where a spread traps it, and a
    // little its distance from the last plan's end (a plan that keeps changing goes nowhere).
    float side = aimKind_ == "beam" ? 0.0f : kSideCost; // the edge is the shelter then
    auto cost = [&](Vec2 end) {
        float cornered = std::max(0.0f, kMinY + kBottomRoom - end.y) * kBottomCost +
                         std::max(0.0f, kMinX + kSideRoom - end.x) * side + std::max(0.0f, end.x - kMaxX + kSideRoom) * side;
        return cornered + end.distance(aim_) + 0.3f * end.distance(goal_);
    };
    Vec2 next = grid_.nextPlace(cost, &goal_);
    dodging_ = true;
    soonestHit_ = grid_.survival() < ThreatForecast::kHorizon ? grid_.survival() + 1 : 0;
    return next;
}

bool AutoPlayer::pressButtons(MainScene& scene, const ThreatForecast::Body& body, Vec2 at) {
    MainRole_Armature* role = scene.mainRole;
    if (!role || role->state != MAINROLE_ALIVE) return false;
    // A hit no path escapes: the bomb clears the bullets, else a shield takes it.
    bool trapped = soonestHit_ > 0 && soonestHit_ <= kTrapped;
    if (trapped && !scene.bombActive && getSetting(IntSetting::daZhaoNum) > 0 && tapWidget(scene, "Button_dazhao")) return true;
    if (trapped && !role->hasShield && !scene.bombActive && getSetting(IntSetting::hudunNum) > 0 &&
        tapWidget(scene, "Button_hudun"))
        return true;
    if (soonestHit_ > 0) return false;
    // Rage whenever it is ready, there is something to shoot and the character can keep still
    // while the finger taps and comes back.
    bool ready = scene.rageBar && scene.rageBar->getPercentage() == 0 && !scene.holdsFire();
    if (!ready || scene.enemyList.empty()) return false;
    if (!gridBuilt_) grid_.build(forecast_.threats(), body, at, kField, 0);
    gridBuilt_ = true;
    return grid_.canWait(kTapFrames) && tapWidget(scene, "Button_jiaqiang");
}

void AutoPlayer::dumpFields(DumpValue& out) const {
    DumpValue aim = DumpValue::object();
    aim.set("x", DumpValue::real(aim_.x));
    aim.set("y", DumpValue::real(aim_.y));
    aim.set("kind", DumpValue::string(aimKind_));
    out.set("aim", std::move(aim));
    DumpValue heading = DumpValue::object();
    heading.set("x", DumpValue::real(heading_.x));
    heading.set("y", DumpValue::real(heading_.y));
    out.set("heading", std::move(heading));
    out.set("dodging", DumpValue::boolean(dodging_));
    out.set("soonestHit", DumpValue::integer(soonestHit_));
    out.set("threats", DumpValue::integer(static_cast<long long>(forecast_.threats().size())));
    out.set("fingerDown", DumpValue::boolean(fingerDown_));
    out.set("taps", DumpValue::integer(taps_));
}
