// One autoplayed battle from start to end: it starts the battle of a level with a character and
// an upgrade plan (or finds the one the first scene leads to), hands every frame of it to an
// AutoPlayer, counts the deaths and decides the result: won when the level is won (its win
// overlay, or the closing story of level 6), lost when the last life is gone (the revive offer is
// never taken: that would be a continue) or when the battle runs past its frame limit.
//
// Its frame hook runs after any hook already set (a recording sees its touches like a player's).
// At the end (or when asked to stop) the saved settings go back to what they were before the
// battle when the session was told to keep them.
#pragma once

#include "autoplay/AutoPlayer.h"
#include "autoplay/SettingsSnapshot.h"
#include "autoplay/UpgradePlan.h"

#include <cstdint>
#include <functional>
#include <string>

class AutoplaySession {
public:
    enum class Result { Running, Won, Lost };
    struct Plan {
        int level = 1;
        int character = 1;
        UpgradePlan::Kind upgrades = UpgradePlan::Kind::Saved;
        /// Frames the battle may take before it counts as lost (a whole level 6 takes ~128 000).
        uint64_t frameLimit = 250000;
        /// Put the saved settings back at the end.
        bool restoreSettings = true;
        /// A touch or key of the player's stops the session (the player plays on).
        bool yieldToPlayer = false;
        /// Start the battle from the title once it shows (else the first scene leads to it).
        bool fromTitle = false;
        /// The run stops after this many frames (--frames; 0: no limit): on the last one the
        /// battle is given up and the settings go back while the store is still open.
        uint64_t runFrames = 0;
    };

    explicit AutoplaySession(Plan plan);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    /// Takes the settings snapshot and writes the plan's choices (level, character, upgrades) into
    /// the settings; the battle the game starts next reads them.
    void prepare();
    /// prepare(), then replaces the running scene with the loading pass that leads to the battle.
    void startBattle();
    /// One frame: call from a frame hook.
    void onFrame();
    /// `ended` runs once with the result (or when the player takes over).
    void onEnded(std::function<void(AutoplaySession&)> ended) { ended_ = std::move(ended); }
    /// onEnded(ended), and chains onFrame after the director's current frame hook (and, when the
    /// session yields to the player, an input observer). For a session that lives as long as the run.
    void install(std::function<void(AutoplaySession&)> ended);
    /// Lifts the finger and puts the settings back (if asked); the hook stays until destruction.
    void stop();
    /// The run ends before the battle did: lost, for `reason` (the end callback does not run).
    void giveUp(std::string reason);
    /// The player touched or pressed a key while the session yields to the player.
    bool yielded() const { return yielded_; }

    Result result() const { return result_; }
    /// The result line: "autoplay: won|lost level N character C upgrades U: frames F, lives lost
    /// L, coins C[, last death at frame D][, reason]".
    std::string resultLine() const;
    const AutoPlayer& player() const { return player_; }
    /// Why the battle counts as lost beyond a lost last life ("" when none).
    const std::string& reason() const { return reason_; }
    const Plan& plan() const { return plan_; }
    uint64_t battleFrames() const { return battleFrames_; }
    int livesLost() const { return livesLost_; }

    /// The running session, if any (the state dump shows its player).
    static AutoplaySession* current();
    /// Adds the autoplayer's section to the battle's state dump (called once at start-up).
    static void installDump();

private:
    void finish(Result result, std::string reason);

    Plan plan_;
    AutoPlayer player_;
    SettingsSnapshot snapshot_;
    std::function<void(AutoplaySession&)> ended_;
    Result result_ = Result::Running;
    std::string reason_;
    bool inBattle_ = false;
    bool stopped_ = false;
    bool yielded_ = false;
    bool started_ = false;
    uint64_t battleFrames_ = 0;
    int livesLost_ = 0;
    int coins_ = 0;
    bool wasDead_ = false;
    uint64_t lastDeathFrame_ = 0;
    bool died_ = false;
};
