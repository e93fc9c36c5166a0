// The command-line options of the zqv binary.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RunOptions {
    bool headless = false;
    bool demo = false;         ///< headless demo: an autoplayed battle with progress lines
    long frames = -1;          ///< stop after this many frames (-1: run until the game ends)
    std::string screenshot;    ///< write the last frame as PNG and exit
    std::optional<long> seed;  ///< force every battle seed
    std::string dataDir;       ///< where the settings live ("" = the user's data directory)
    std::string assetsDir;     ///< the content pack ("" = the built-in default)
    bool mute = false;
    bool blips = false;        ///< synthesized tones for sound effects whose file is missing
    bool fullscreen = false;
    float windowScale = 0;     ///< 0: as tall as fits the screen
    std::string scaling = "letterbox"; ///< letterbox, integer or stretch (how the picture fills the window)
    bool verbose = false;
    bool help = false;         ///< print the usage and exit
    bool version = false;      ///< print the version and exit
    int musicVolume = -1;      ///< 0-100, saved as the new setting; -1: the saved one
    int effectVolume = -1;
    std::string scene;         ///< start at a named scene
    std::string layout;        ///< show one UI layout alone (for looking at it)
    int level = 0;             ///< with character: start a battle of this level
    int character = 0;
    std::string spawn;         ///< with level: the game's class of one enemy to put on the field
    int boss = 0;              ///< with level: start the fight with this boss (1-6)
    bool coinStage = false;    ///< with level: start with a coin-bonus stage
    int step = -1;             ///< with level: practise from this step of the level script
    bool practiceBoss = false; ///< with level: practise from the level's boss (--boss without a number)
    std::string script;        ///< run an automation script
    std::string record;        ///< record input into a script
    std::string replay;        ///< play a recorded script back
    std::string screenshotDir; ///< demo: where to write periodic screenshots
    bool autoplay = false;     ///< the game plays a battle by itself and reports the result
    std::string upgrades;      ///< autoplay: none, recommended, max or saved ("": saved)

    /// Parses argv; on a bad option returns nullopt and sets `error` (for the usage message).
    static std::optional<RunOptions> parse(int argc, char** argv, std::string& error);
    static const char* usage();
    /// The options the running program was started with.
    static RunOptions& current();
};

} // namespace engine
