// Plays a battle as a player would, through the same touches: one finger on the screen steers
// the character by its own movement (no faster than kFingerSpeed points a frame, as a quick
// swipe), lifted now and then to tap a HUD button or the opening dialogue. Each frame it reads
// what is on the screen, picks an aim (the coin stage's next gem, a prop, a gem, a spot under the
// enemy it shoots at, moved out of any warned-of area) and heads straight for it while the
// look-ahead (ThreatForecast) sees nothing on the way; else it follows a path through the threats
// (SafeGrid: with a berth when there is one) that ends where being costs least: the distance from
// the aim, a corner. Rage is tapped when ready, there is something to shoot and the character can
// keep still meanwhile; the bomb when no path escapes a hit, the shield when the bomb is spent;
// the opening dialogue is tapped through.
//
// It never moves the character or changes the battle itself: everything goes through
// engine::Director's touch entry points.
#pragma once

#include "autoplay/SafeGrid.h"
#include "autoplay/ThreatForecast.h"
#include "base/Vec2.h"

#include <cstdint>
#include <string>

class DumpValue;
class MainScene;

class AutoPlayer {
public:
    /// Points a frame the finger moves at most.
    static constexpr float kFingerSpeed = 14;

    /// One frame of play in `scene`: call at the start of the frame (the frame hook).
    void onFrame(MainScene& scene);
    /// Lifts the finger (the battle is over or control goes back to the player).
    void release();

    /// What the autoplayer is doing, for the state dump.
    void dumpFields(DumpValue& out) const;

    /// Whether a threat made it swerve from its aim.
    bool dodging() const { return dodging_; }
    /// What the aim is: "enemy", "boss", "gem", "prop", "coin-stage", "beam" (sheltering from boss
    /// 2's beam), "dialogue", "idle".
    const std::string& aimKind() const { return aimKind_; }
    /// Buttons tapped so far.
    int taps() const { return taps_; }
    /// Whether the touch being dispatched now is one of an autoplayer's (not the player's).
    static bool injecting();

private:
    enum class Touch { Began, Moved, Ended };
    /// Hands one touch to the director as the platform would.
    static void touch(Touch kind, engine::Vec2 point);
    void chooseAim(MainScene& scene, engine::Vec2 at);
    /// `aim`, or the nearest spot across from it that no warned-of area covers.
    engine::Vec2 outOfZones(const ThreatForecast::Body& body, engine::Vec2 at, engine::Vec2 aim) const;
    /// The best place to head for; sets dodging_ and soonestHit_.
    engine::Vec2 choosePlace(const ThreatForecast::Body& body, engine::Vec2 at);
    /// Taps a HUD button when it helps; true when a tap started.
    bool pressButtons(MainScene& scene, const ThreatForecast::Body& body, engine::Vec2 at);
    /// Starts a tap on the HUD button; false when it is not there or not touchable.
    bool tapWidget(MainScene& scene, const char* name);
    void tapAt(engine::Vec2 point);
    void steer(MainScene& scene, engine::Vec2 delta, engine::Vec2 at);
    static bool onButton(const MainScene& scene, engine::Vec2 point);

    ThreatForecast forecast_;
    SafeGrid grid_;
    /// Whether grid_ was laid this frame.
    bool gridBuilt_ = false;
    /// Where the last plan ended.
    engine::Vec2 goal_{240, 150};
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    /// A tap in progress: the finger goes up on the next frame.
    bool tapping_ = false;
    engine::Vec2 aim_{240, 150};
    engine::Vec2 heading_{240, 150};
    std::string aimKind_ = "idle";
    bool dodging_ = false;
    /// Frames until the soonest hit on the chosen path (0: none in the look-ahead).
    int soonestHit_ = 0;
    int taps_ = 0;
    uint64_t frames_ = 0;
    uint64_t lastDialogueTap_ = 0;
};
