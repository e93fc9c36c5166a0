#include "autoplay/ThreatForecast.h"

#include "actions/BezierBy.h"
#include "armature/AnimationData.h"
#include "armature/ArmatureAnimation.h"
#include "battle/MainScene.h"
#include "cache/TextureCache.h"
#include "enemies/bosses/Boss_Armature2.h"
#include "enemies/projectiles/EnemyBulletBossMissile.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "enemies/projectiles/EnemyBulletUpMissile.h"
#include "enemies/projectiles/HintMissile.h"
#include "field/hazards/Airdrop.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

Vec2 centre(const Rect& r) {
    return {r.getMidX(), r.getMidY()};
}

// Half the side of a boss missile's burst around its target (an explosion drawn three times over).
constexpr float kBossMissileBlastHalf = 100;
constexpr float kBeamHalfWidth = 12;
// Frames a warned-of area is taken to stay harmless (the warnings last longer than that).
constexpr int kWarned = 10;
constexpr float kMaxAcceleration = 1.5f;
constexpr int kCurveFrames = 20;
// How far ahead a drifting laser's beam is followed (a loop of its firing movement and a half).
constexpr int kLaserLookAhead = 140;

} // namespace

Vec2 ThreatForecast::seenVelocity(Node* node, const Rect& box, Vec2 own, Vec2& acceleration) {
    Vec2 now = centre(box);
    Vec2 velocity = own;
    acceleration = {0, 0};
    auto it = seen_.find(node);
    bool known = it != seen_.end() && it->second.node.is(node);
    if (known) {
        velocity = now - it->second.centre;
        if (it->second.moving) {
            acceleration = velocity - it->second.velocity;
            // A jump (a bullet placed anew by its group) is no curve.
            if (acceleration.length() > kMaxAcceleration) acceleration = {0, 0};
        }
    }
    seenNow_[node] = Seen{engine::WeakPtr<Node>(node), now, velocity, known};
    return velocity;
}

void ThreatForecast::add(Node* node, const Rect& box, Vec2 own, Kind kind, int from, int until) {
    Vec2 acceleration;
    Vec2 velocity = node ? seenVelocity(node, box, own, acceleration) : own;
    // An enemy flies eased moves: one speeding up now slows down again before long.
    if (kind == Kind::Enemy) acceleration = {0, 0};
    if (from <= until) threats_.push_back({box, velocity, acceleration, kind, from, until});
}

int ThreatForecast::age(Node* node) {
    auto [it, added] = firstSeen_.try_emplace(node, engine::WeakPtr<Node>(node), frame_);
    if (!added && !it->second.first.is(node)) it->second = {engine::WeakPtr<Node>(node), frame_};
    return int(frame_ - it->second.second);
}

namespace {

// The frames from now (1..limit) in which `movement`, at frame `now` of it (negative: it starts
// that many frames from now), holds a window that its frame event `on` opens and `off` shuts,
// open from frame `openFrom` (0: shut now); a frame either side is added (the test may come
// before or after the event in a frame).
std::vector<std::pair<int, int>> windows(const engine::MovementData* movement, int now, const char* on, const char* off,
                                         int openFrom, int limit = ThreatForecast::kHorizon) {
    std::vector<std::pair<int, int>> out;
    if (!movement) {
        if (openFrom) out.emplace_back(openFrom, limit);
        return out;
    }
    int opened = openFrom;
    for (int t = std::max(1, 1 - now); t <= limit; ++t) {
        int frame = now + t;
        if (frame > movement->frames) {
            if (!movement->loop) break;
            frame %= std::max(1, movement->frames);
        }
        for (const engine::FrameEventData& event : movement->events) {
            if (event.frame != frame) continue;
            if (event.name == on && !opened) opened = t;
            if (event.name == off && opened) {
                out.emplace_back(std::max(1, opened - 1), t + 1);
                opened = 0;
            }
        }
    }
    if (opened) out.emplace_back(std::max(1, opened - 1), limit);
    return out;
}

// The current movement of `animation`, open now or not.
std::vector<std::pair<int, int>> windows(const engine::ArmatureAnimation& animation, const char* on, const char* off,
                                         bool openNow, int limit = ThreatForecast::kHorizon) {
    return windows(animation.getAnimationData().getMovement(animation.getCurrentMovementID()), animation.getCurrentFrameIndex(),
                   on, off, openNow ? 1 : 0, limit);
}

} // namespace

void ThreatForecast::addLaser(Laser& laser) {
    const Rect beam = laser.getMyBoundingBox();
    const bool firing = laser.isScheduled(&Laser::updateCollision) && laser.animation;
    // A drifting laser drifts from when it fires; its direction is drawn with it.
    const bool drifting = laser.driftStep != 0 && (!firing || laser.isScheduled(&Laser::move));
    if (!firing && (!drifting || !laser.animation)) {
        add(&laser, beam, {0, 0}, Kind::Laser, framesUntilFire(laser));
        return;
    }
    // Firing, the beam is tested every frame, on and off by its frame events ("attack2" for one
    // still warning: it fires when the warning ends).
    std::vector<std::pair<int, int>> on;
    int start = 0; // frames before it starts to drift
    if (firing) {
        on = windows(*laser.animation, "canCollision", "notCollision", laser.collisionOn, kLaserLookAhead);
    } else {
        start = framesUntilFire(laser);
        on = windows(laser.animation->getAnimationData().getMovement("attack2"), -start, "canCollision", "notCollision", start,
                     kLaserLookAhead);
    }
    const float step = drifting ? float(laser.driftStep) : 0;
    const float x = laser.getPositionX();
    int turns = kLaserLookAhead + 1; // the frame it turns back on
    if (step > 0) turns = start + int(std::ceil((Laser::kRightEdge - x) / step));
    if (step < 0) turns = start + int(std::ceil((Laser::kLeftEdge - x) / step));
    const Rect atStart = beam.movedBy({-step * float(start), 0}); // moving on from its place on `start`
    for (auto [from, until] : on) {
        if (from > kHorizon) break;
        // Each stretch of the drift a threat of its own: up to the turn, and back from it.
        if (from <= turns)
            threats_.push_back({atStart, {step, 0}, {0, 0}, Kind::Laser, from, std::min({until, turns, kHorizon})});
        if (until > turns && turns < kHorizon) {
            Rect back = atStart.movedBy({2 * step * float(turns), 0});
            threats_.push_back({back, {-step, 0}, {0, 0}, Kind::Laser, std::max(from, turns), std::min(until, kHorizon)});
        }
        // A beam on past the look-ahead cannot be crossed until it goes off: the last frame keeps
        // clear of all it sweeps till then (a character ahead of it runs out of room).
        if (until > kHorizon) {
            // Its drift, turning back at the edges, from `start` to `until`.
            const int first = std::max(from, kHorizon);
            float low = x, high = x, at = x, drift = step;
            for (int t = start + 1; t <= until; ++t) {
                at += drift;
                if (at > Laser::kRightEdge || at < Laser::kLeftEdge) {
                    at = std::clamp(at, Laser::kLeftEdge, Laser::kRightEdge);
                    drift = -drift;
                }
                if (t < first) continue;
                low = t == first ? at : std::min(low, at);
                high = t == first ? at : std::max(high, at);
            }
            Rect swept(beam.getMinX() + low - x, beam.getMinY(), beam.size.width + high - low, beam.size.height);
            threats_.push_back({swept, {0, 0}, {0, 0}, Kind::Laser, kHorizon, kHorizon});
        }
    }
}

void ThreatForecast::addAirdrop(Airdrop& drop) {
    // The blast hurts between the drop's "collision1" and "collision2" frame events, and from the
    // first it scrolls with the road.
    // Once shut, it is a harmless crater: its movement plays once, so no window is left.
    const engine::ArmatureAnimation* animation = drop.getAnimation();
    if (!animation) return;
    const Rect blast = drop.getMyBoundingBox();
    const Vec2 road(0, drop.scene ? -float(drop.scene->scrollSpeed) : 0);
    for (auto [from, until] : windows(*animation, "collision1", "collision2", drop.windowOpen)) {
        const int still = drop.windowOpen ? 0 : from; // frames before it starts to scroll
        threats_.push_back({blast.movedBy(road * -float(still)), road, {0, 0}, Kind::Airdrop, from, until});
    }
}

void ThreatForecast::addHint(HintMissile& hint) {
    // The missile to come: it starts from the marker's point when the marker's movement ends.
    const engine::ArmatureAnimation* animation = hint.getAnimation();
    const engine::MovementData* movement =
        animation ? animation->getAnimationData().getMovement(animation->getCurrentMovementID()) : nullptr;
    int launch = movement ? std::max(1, movement->frames - animation->getCurrentFrameIndex()) : std::max(1, kWarned - age(&hint));
    Vec2 velocity = EnemyBullet::velocityAlong(0, hint.missileSpeed);
    Rect missile = EnemyBulletUpMissile::hitBoxAt(hint.missilePosition, hint.kind != 0);
    // Placed where it would be now had it left `launch` frames ago: it is there on that frame.
    add(nullptr, missile.movedBy(velocity * -float(launch)), velocity, Kind::MissileLine, launch);
}

void ThreatForecast::addBossMissile(EnemyBulletBossMissile& drop) {
    // It waits a second over its target, falls at a fixed speed and bursts once on arrival.
    const Vec2 at = drop.getPosition();
    const float fall = std::max(0.0f, EnemyBulletBossMissile::fallSeconds(at.y, float(drop.targetY))) * 60;
    Vec2 acceleration;
    const bool falling = seenVelocity(&drop, drop.getBoundingBox(), {0, 0}, acceleration).y < 0;
    const int bursts = std::max(1, (falling ? 0 : 60 - age(&drop)) + int(fall));
    Rect blast(float(drop.targetX) - kBossMissileBlastHalf, float(drop.targetY) - kBossMissileBlastHalf,
               2 * kBossMissileBlastHalf, 2 * kBossMissileBlastHalf);
    threats_.push_back({blast, {0, 0}, {0, 0}, Kind::BossMissile, std::max(1, bursts - 1), bursts + 1});
}

void ThreatForecast::addBeam(Boss_Armature2& boss) {
    const Vec2 muzzle = boss.convertToWorldSpaceAR({14, -30});
    const int start = boss.framesUntilBeam(); // the frame of its next growth
    const int length = start > 0 ? 0 : boss.laserLength;
    const int until = start + (Boss_Armature2::kBeamFull - length) / Boss_Armature2::kBeamGrowth + 1;
    // Its tip, a growth ahead (the test may come before the growth in a frame), moves down a
    // growth a frame from `start`; its top stays at the muzzle or above until the beam is full.
    const float growth = float(Boss_Armature2::kBeamGrowth);
    const float tip = muzzle.y - float(length) + growth * float(start - 1);
    const float top = muzzle.y + growth * float(until);
    // The boss darts about as it fires, a dart faster than a finger and its rests at random: the
    // beam can be under any place its wandering takes the muzzle to.
    const float offset = muzzle.x - boss.getPositionX();
    const Rect beam(float(Boss_Armature2::kWanderLeft) + offset - kBeamHalfWidth, tip,
                    float(Boss_Armature2::kWanderRight - Boss_Armature2::kWanderLeft) + 2 * kBeamHalfWidth, top - tip);
    add(nullptr, beam, {0, -growth}, Kind::Beam, std::max(1, start), until);
}

void ThreatForecast::addComingShots(Boss_Armature& boss) {
    // The turret's chevrons and the fixed volleys come at a steady beat, too dense to slip
    // through once fired: the ones still to come are kept clear of as well as those in flight.
    std::vector<Boss_Armature::ComingShot> coming = boss.comingShots(kHorizon);
    // Fired from where the boss's wandering (steady legs) will have taken it by then.
    auto seen = seenNow_.find(&boss);
    const Vec2 wander = seen != seenNow_.end() ? seen->second.velocity : Vec2{0, 0};
    for (const Boss_Armature::ComingShot& shot : coming) {
        // Its box: its class's picture about its anchor.
        engine::Texture* picture = engine::TextureCache::shared().addImage(shot.kind->picture);
        if (!picture) continue;
        const Rect bullet =
            EnemyBullet::boxAt(shot.at + wander * float(shot.frame), picture->getContentSize(), shot.kind->look.anchor);
        const Vec2 velocity = EnemyBullet::velocityAlong(shot.angle, shot.speed);
        // Placed where it would be now had it been fired `frame` frames ago.
        add(nullptr, bullet.movedBy(velocity * -float(shot.frame)), velocity, Kind::Bullet, shot.frame);
    }
}

void ThreatForecast::addCurve(EnemyBulletKindBase& bullet) {
    // It flies its curve from where it was fired, frame by frame, and goes at the end: followed as
    // short straight stretches.
    constexpr int kStretch = 8;
    const int length = int(std::lround(EnemyBulletKindBase::kCurveSeconds * 60));
    const int done = age(&bullet) + 1; // frames of the curve flown (its first on the frame it was fired)
    auto offset = [&](int frames) {
        return engine::BezierBy::offsetAt(EnemyBulletKindBase::kCurvePath, float(std::min(frames, length)) / float(length));
    };
    const Rect box = bullet.getMyBoundingBox();
    const Vec2 now = offset(done);
    const int last = std::min(kHorizon, length - done);
    for (int from = 1; from <= last; from += kStretch) {
        const int until = std::min(last, from + kStretch - 1);
        const Vec2 start = offset(done + from - 1) - now, end = offset(done + until) - now;
        const Vec2 velocity = (end - start) * (1.0f / float(until - from + 1));
        // Placed so that on frame `from - 1` it is where the curve has it then.
        threats_.push_back({box.movedBy(start - velocity * float(from - 1)), velocity, {0, 0}, Kind::Bullet, from, until});
    }
}

Rect ThreatForecast::boxAt(const Threat& threat, int frames) {
    // A curve is followed for a third of a second at most (a homing bullet stops turning).
    float t = float(frames), curving = float(std::min(frames, kCurveFrames));
    return threat.box.movedBy(threat.velocity * t + threat.acceleration * (curving * (t - curving / 2)));
}

int ThreatForecast::framesUntilFire(Laser& laser) {
    if (laser.collisionOn || laser.fired || !laser.animation) return 1; // firing, or its beam only blinks off
    // The warning ("ready") plays out, then the laser waits its delay and fires.
    const engine::ArmatureAnimation& animation = *laser.animation;
    const engine::MovementData* ready = animation.getAnimationData().getMovement("ready");
    const int delay = int(laser.delay * 60);
    auto it = warned_.find(&laser);
    if (it != warned_.end() && it->second.first.is(&laser)) return std::max(1, delay - int(frame_ - it->second.second));
    if (animation.isComplete() || !ready || animation.getCurrentMovementID() != "ready") {
        warned_[&laser] = {engine::WeakPtr<Node>(&laser), frame_};
        return std::max(1, delay);
    }
    return std::max(1, ready->frames - animation.getCurrentFrameIndex() + delay);
}

Boss_Armature2* ThreatForecast::beamingBoss(MainScene& scene) {
    auto* boss = dynamic_cast<Boss_Armature2*>(scene.boss.get());
    if (!boss || boss->state == ENEMY_DEAD) return nullptr;
    std::string step = boss->currentStep();
    return step == "laser" || step == "beam" || boss->beam.get() ? boss : nullptr;
}

void ThreatForecast::observe(MainScene& scene) {
    ++frame_;
    threats_.clear();
    seenNow_.clear();
    for (EnemyBullet* bullet : scene.enemyBulletList) {
        auto* kind = dynamic_cast<EnemyBulletKindBase*>(bullet);
        if (kind && kind->kind().look.motion == EnemyBulletMotion::Curve)
            addCurve(*kind);
        else
            add(bullet, bullet->getMyBoundingBox(), {bullet->velocityX, bullet->velocityY}, Kind::Bullet);
    }
    for (EnemyLaserBullet* bolt : scene.enemyLaserBulletList)
        add(bolt, bolt->getMyBoundingBox(), {bolt->velocityX, bolt->velocityY}, Kind::Bolt);
    for (EnemyBulletUpMissile* missile : scene.upMissileList)
        add(missile, missile->getMyBoundingBox(), {missile->velocityX, missile->velocityY}, Kind::Missile);
    for (Enemy_Armature* enemy : scene.enemyList) {
        if (enemy->state == ENEMY_DEAD) continue;
        add(enemy, enemy->getMyBoundingBox(), {0, 0}, Kind::Enemy);
    }
    if (auto* boss = dynamic_cast<Boss_Armature*>(scene.boss.get()); boss && boss->state != ENEMY_DEAD) addComingShots(*boss);
    // A drifting laser gone at the end of its time stays listed (the bomb clears the list).
    for (Laser* laser : scene.laserList)
        if (laser->getParent()) addLaser(*laser);
    for (Airdrop* drop : scene.airdropList) addAirdrop(*drop);
    // What is on the field but in no list: the guide lines of missiles to come, missiles not yet
    // low enough to hit, boss missiles dropping onto their marked targets.
    for (Node* child : scene.getChildren()) {
        if (auto* hint = dynamic_cast<HintMissile*>(child)) {
            // Once launched, the missile itself is followed.
            if (hint->isVisible() && !hint->launched) addHint(*hint);
        } else if (auto* missile = dynamic_cast<EnemyBulletUpMissile*>(child)) {
            if (!missile->canHit())
                add(missile, missile->getMyBoundingBox(), {missile->velocityX, missile->velocityY}, Kind::Missile);
        } else if (auto* drop = dynamic_cast<EnemyBulletBossMissile*>(child)) {
            if (drop->dropping) addBossMissile(*drop);
        }
    }
    // Boss 2's beam: it grows down from the muzzle from the end of the charge to its full length.
    if (Boss_Armature2* boss = beamingBoss(scene); boss && boss->framesUntilBeam() >= 0) addBeam(*boss);
    seen_.swap(seenNow_);
    for (auto* held : {&warned_, &firstSeen_})
        for (auto it = held->begin(); it != held->end();) it = it->second.first.get() ? std::next(it) : held->erase(it);
}

void ThreatForecast::keepNearest(Vec2 at, size_t count) {
    auto areas = std::stable_partition(threats_.begin(), threats_.end(), [](const Threat& t) { return isArea(t.kind); });
    size_t others = size_t(threats_.end() - areas);
    if (others <= count) return;
    std::nth_element(areas, areas + std::ptrdiff_t(count), threats_.end(),
                     [at](const Threat& a, const Threat& b) { return centre(a.box).distance(at) < centre(b.box).distance(at); });
    threats_.erase(areas + std::ptrdiff_t(count), threats_.end());
}

int ThreatForecast::firstHit(const Body& body, const std::vector<Vec2>& path) const {
    int first = 0;
    for (const Threat& threat : threats_) {
        // Only the frames before the earliest hit found so far can improve on it.
        int last = first ? first - 1 : int(path.size());
        for (int t = std::max(1, threat.from); t <= std::min(last, threat.until); ++t) {
            Rect at = sweptBox(threat, t);
            Vec2 offset = path[size_t(t - 1)];
            if (!body.bounds.movedBy(offset).intersectsRect(at)) continue;
            bool hit = false;
            for (const Rect& part : body.rects) hit = hit || part.movedBy(offset).intersectsRect(at);
            if (hit) {
                first = t;
                break;
            }
        }
    }
    return first;
}
