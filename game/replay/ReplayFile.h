// A kept replay: a header of comment lines naming the build, the battle (level, character,
// practice step, seed, the saved settings it started with) and its outcome (result, coins,
// length), then the battle's input as the automation recorder writes it (waits counted from the
// battle's first frame). Files live in the data directory's "replays" folder under names the game
// makes; a file that is not one, is damaged, or comes from another build is refused with a
// message naming the file and the reason.
//
//   # zqv replay 1
//   # build 0123456789abcdef
//   # level 3
//   # character 2
//   # practice 14            (-1: a whole battle)
//   # seed 1234
//   # result win             (win, lose or ended)
//   # coins 57
//   # frames 5400
//   # setting weiliLevel 3   (one line per saved key)
//   wait 120
//   touch-down 240 120
//   ...
#pragma once

#include "automation/ScriptStep.h"

#include <map>
#include <string>
#include <vector>

struct ReplayFile {
    static constexpr const char* kMagic = "# zqv replay 1";
    static constexpr const char* kExtension = ".zqr";

    std::string build;
    int level = 0;
    int character = 0;
    int practiceStep = -1;
    long seed = 0;
    std::string result; ///< "win", "lose" or "ended"
    int coins = 0;
    long frames = 0;
    std::map<std::string, int> settings;
    /// The input, as script text and parsed.
    std::string body;
    std::vector<ScriptStep> steps;

    /// The header lines for this replay (each ends in a newline).
    std::string header() const;
    /// Writes header and body to `path` (through a temporary file, so a reader never sees half of
    /// it); false with `error`.
    bool write(const std::string& path, std::string& error) const;
    /// Reads and checks `path`: the header complete and in range, the body only waits and input;
    /// false with `error` naming the file and the reason. The build is not compared here.
    bool read(const std::string& path, std::string& error);
    /// `frames` as minutes and seconds ("1:05").
    static std::string lengthText(long frames);
    /// Whether this build can play it: false with `error` naming the file and both builds.
    bool playableHere(const std::string& path, std::string& error) const;
};
