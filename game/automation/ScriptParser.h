// Reads automation scripts: plain text, one command a line, `#` starts a comment, blank lines
// are ignored, words are separated by spaces and a word may be "quoted" (\" and \\ inside).
//
//   wait N                       step N frames
//   touch-down X Y | touch-move X Y | touch-up X Y | touch-cancel
//   tap X Y                      down, one frame, up
//   drag X1 Y1 X2 Y2 N           down at the start, one move a frame for N frames, up at the end
//   tap-widget NAME              tap the centre of the visible widget NAME of the running scene
//   key NAME | key-down NAME | key-up NAME      NAME: back menu enter space f3-f6 f12 ...
//   background | foreground      the application object's hooks
//   seed S                       seeds the random streams with S now, and every later battle seed is S
//   date Y M D                   the local date (noon) the game reads
//   set KEY int|bool VALUE       a saved setting
//   screenshot FILE
//   dump FILE [depth N]          the whole state; with depth, N levels of the node tree
//   expect PATH OP VALUE         OP: == != < <= > >=; PATH into the state dump
//   wait-until PATH OP VALUE MAXFRAMES
//   hit ENEMY-INDEX DAMAGE       a hit of DAMAGE on item ENEMY-INDEX (from 0) of the battle's
//                                enemyList; a kill takes it off the list
//   spawn CLASS [X Y]            one enemy of a regular enemy class at the current level, where
//                                the level script puts one alone, or at spawn x X, stop height Y
//   boss N                       the fight with boss N (1 to 6) on the battle's level: it falls
//                                in at x 240 and its banner starts it
//   coin-stage [last]            a coin-bonus stage on the battle's level; with last it is the
//                                level's final step (it ends the battle)
//   quit
//
// Coordinates are design points (origin bottom-left). The whole file is checked before it
// runs; errors read "FILE:LINE: reason".
#pragma once

#include "automation/ScriptStep.h"

#include <string>
#include <string_view>
#include <vector>

class ScriptParser {
public:
    /// Largest script file read, and longest line.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr size_t kMaxLineBytes = 4096;

    /// Parses `text` (named `name` in messages) and appends its steps to `out`, tagged with
    /// `source`. On the first bad line returns false with `error` and leaves `out` as it was.
    static bool parse(const std::string& name, std::string_view text, int source, std::vector<ScriptStep>& out,
                      std::string& error);
    /// Reads and parses the file `path`.
    static bool parseFile(const std::string& path, int source, std::vector<ScriptStep>& out, std::string& error);

    /// The script name of a key ("back"), or null for a key that has none.
    static const char* keyName(engine::KeyCode code);
    /// Splits one line into words (quotes and comments handled); false with `error`.
    static bool split(std::string_view line, std::vector<std::string>& words, std::string& error);
    /// Quotes `word` when it needs it, so split() reads it back unchanged.
    static std::string quote(const std::string& word);
};
