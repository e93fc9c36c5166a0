// One parsed line of an automation script, ready to run (see ScriptParser for the language).
#pragma once

#include "automation/DumpCheck.h"
#include "input/KeyCode.h"

#include <string>
#include <vector>

struct ScriptStep {
    enum class Op {
        Wait,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Tap,
        Drag,
        TapWidget,
        Key,
        KeyDown,
        KeyUp,
        Background,
        Foreground,
        Seed,
        Date,
        Set,
        SetUnchecked,
        Screenshot,
        Dump,
        Expect,
        WaitUntil,
        Hit,
        Spawn,
        Boss,
        Carrier,
        Hazard,
        CoinStage,
        Win,
        Invincible,
        SkipScript,
        Quit,
    };

    Op op = Op::Wait;
    /// Which loaded file (ScriptRunner::files) and which line of it, from 1.
    int source = 0;
    int line = 0;
    /// The command as written, trimmed (for messages).
    std::string text;

    /// spawn: the spawn x and stop height, when hasPosition; hazard: where it goes.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool hasPosition = false;
    /// hit: the enemy's index in enemyList.
    int index = 0;
    /// wait and drag: frames; wait-until: the most frames; seed: the seed; set: the value;
    /// hit: the damage; boss: the boss's number; dump: the levels of the node tree kept (0: all).
    long long number = 0;
    int year = 0, month = 0, day = 0;
    engine::KeyCode key = engine::KeyCode::None;
    /// tap-widget: the widget; set: the key; screenshot and dump: the file; spawn: the class;
    /// carrier: "monkey" or "owl"; hazard: its name; coin-stage: "last" when it ends the battle.
    std::string name;
    /// carrier: the prop kinds the last carrier of the run throws.
    std::vector<int> propKinds;
    /// set: the value is a bool.
    bool isBool = false;
    /// dump: with the collision rectangles of every actor of the battle.
    bool withRects = false;
    /// expect and wait-until.
    DumpCheck check;
};
