// What can hurt the character in the next second and a half, as a player reads it off the screen:
// every enemy bullet, laser bolt, falling missile (and the one a guide line announces, from its
// launch), enemy body, hazard laser column, airdrop blast, boss missile burst and boss beam, each
// as a box that moves on at the velocity it was seen moving (its own velocity the first time it is
// seen), bending as it was seen bending for a third of a second, or along the way it is known to
// fly (the curving kinds' path); what a warning or an animation times (a laser from its warning
// and while its beam is on, an airdrop's blast window, a boss missile's burst, boss 2's beam while
// it grows) hurts only over the frames it can. Two things are read further ahead, as a player
// learns them: a drifting laser still on at the end of the look-ahead (it cannot be crossed until
// it goes off) and a boss's volleys still to come where they are fixed ahead (its turret's
// chevrons, its unaimed guns). `firstHit` says when the character's outline following a path
// would first touch one.
#pragma once

#include "base/Rect.h"
#include "base/Vec2.h"
#include "base/WeakPtr.h"
#include "scene/Node.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Airdrop;
class Boss_Armature;
class Boss_Armature2;
class EnemyBulletBossMissile;
class EnemyBulletKindBase;
class HintMissile;
class Laser;
class MainScene;

class ThreatForecast {
public:
    /// The frames looked ahead.
    static constexpr int kHorizon = 90;

    enum class Kind { Bullet, Bolt, Missile, MissileLine, Enemy, Laser, Airdrop, BossMissile, Beam };
    struct Threat {
        engine::Rect box;      ///< where it is now, in the battle's space
        engine::Vec2 velocity; ///< points per frame
        /// Change of velocity per frame as seen (curving and homing bullets), limited.
        engine::Vec2 acceleration;
        Kind kind = Kind::Bullet;
        /// The first frame it can hurt: a warned-of area (a guide line, a laser's warning, an
        /// airdrop falling) only hurts after a while, so a path that leaves it soon is safe.
        int from = 1;
        /// The last frame it can hurt (an airdrop's blast window shuts, a boss missile bursts once).
        int until = kHorizon;
    };

    /// Whether threats of `kind` are areas a warning marks (they stay where they are).
    static bool isArea(Kind kind) {
        return kind == Kind::MissileLine || kind == Kind::Laser || kind == Kind::Airdrop || kind == Kind::BossMissile ||
               kind == Kind::Beam;
    }

    /// Boss 2 while its beam charges or hangs from its muzzle, else null.
    static Boss_Armature2* beamingBoss(MainScene& scene);

    /// Reads the battle's actors anew (call once a frame).
    void observe(MainScene& scene);
    const std::vector<Threat>& threats() const { return threats_; }
    /// Keeps the warned-of areas and the `count` other threats nearest `at` (a screen full of
    /// bullets costs no more to look ahead through than this many).
    void keepNearest(engine::Vec2 at, size_t count);

    /// The character's outline: its rectangles and the box around them, in the battle's space.
    struct Body {
        std::vector<engine::Rect> rects;
        engine::Rect bounds;
    };
    /// The first frame t (1..kHorizon) at which `body` moved by path[t - 1] touches a threat; 0
    /// when none does. `path` holds kHorizon offsets from where `body` is now.
    int firstHit(const Body& body, const std::vector<engine::Vec2>& path) const;
    /// The box `threat` sweeps from frame t - 1 to frame t. The character moves (by the finger,
    /// between frames) before the threats move in the frame's update, and the collision test may
    /// come before or after that move.
    static engine::Rect sweptBox(const Threat& threat, int t) { return boxAt(threat, t - 1).unionWithRect(boxAt(threat, t)); }

private:
    /// Tracks `node`'s box centre between frames; its velocity as seen, or `own` when new.
    engine::Vec2 seenVelocity(engine::Node* node, const engine::Rect& box, engine::Vec2 own, engine::Vec2& acceleration);
    void add(engine::Node* node, const engine::Rect& box, engine::Vec2 own, Kind kind, int from = 1, int until = kHorizon);
    /// Frames `node` has been seen for (0 the first time).
    int age(engine::Node* node);

    struct Seen {
        engine::WeakPtr<engine::Node> node;
        engine::Vec2 centre;
        engine::Vec2 velocity;
        bool moving = false;
    };
    /// Where `threat` is after `frames` frames.
    static engine::Rect boxAt(const Threat& threat, int frames);
    std::vector<Threat> threats_;
    std::unordered_map<const engine::Node*, Seen> seen_, seenNow_;
    /// Hazard lasers whose warning has ended, and the frame it ended (their delay runs from it).
    std::unordered_map<const engine::Node*, std::pair<engine::WeakPtr<engine::Node>, uint64_t>> warned_;
    /// Nodes seen, and the frame each was first seen.
    std::unordered_map<const engine::Node*, std::pair<engine::WeakPtr<engine::Node>, uint64_t>> firstSeen_;
    /// Frames until `laser` fires (1 when it does or may at any moment).
    int framesUntilFire(Laser& laser);
    void addAirdrop(Airdrop& drop);
    void addLaser(Laser& laser);
    void addHint(HintMissile& hint);
    void addBossMissile(EnemyBulletBossMissile& drop);
    /// Boss 2's beam while it charges or grows, under the muzzle.
    void addBeam(Boss_Armature2& boss);
    /// A bullet flying the curving kinds' path, along it.
    void addCurve(EnemyBulletKindBase& bullet);
    /// The shots still to come of the routine a boss runs, where they are fixed ahead.
    void addComingShots(Boss_Armature& boss);
    uint64_t frame_ = 0;
};
