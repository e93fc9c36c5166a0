// What each loading pass registers, in order: the one list the loading scene, the strict content
// test and the tools read.
#pragma once

#include <string>
#include <vector>

struct ArmatureLoad {
    std::string name;
    int sheets = 1; ///< registered once per sheet: "Animation/" + name + sheet + ".png"/".plist"
};

struct SheetLoad {
    std::string plist;
    std::string picture;
};

struct FrameAnimationLoad {
    std::string name;
    std::string pattern; ///< with one "%d" for the frame number
    int first = 1;
    int last = 1;
    bool fromSheet = false; ///< frames of a sheet already registered, else picture files
    float delay = 0.15f;
    bool endless = true; ///< else one pass
};

/// One step of a pass, in order. Exactly one member is set.
struct LoadStep {
    std::vector<ArmatureLoad> armatures;
    std::vector<SheetLoad> sheets;
    std::vector<std::string> textures;
    std::vector<FrameAnimationLoad> animations;
};

struct LoadingPass {
    std::vector<LoadStep> steps;
    /// Registered last, asynchronously; its completion leaves the loading scene.
    ArmatureLoad last;
};

/// Music preloaded by the first pass, in order.
const std::vector<std::string>& preloadedMusic();
/// Effects preloaded by the first pass, in order.
const std::vector<std::string>& preloadedEffects();
/// The pass of loading target 1, 2 or 3.
const LoadingPass& loadingPass(int target);
/// The pass before a battle of `level` (1-6; any other level registers only the last armature).
LoadingPass battleLoadingPass(int level);
/// Every frame animation the game registers, from all passes.
std::vector<FrameAnimationLoad> allFrameAnimations();

/// Every UI layout a scene loads.
const std::vector<std::string>& layoutFiles();
/// Pictures scenes load by file name outside the passes (splash, backgrounds, HUD rings...).
const std::vector<std::string>& scenePictures();

/// The files an armature registration reads for `sheet`.
std::string armaturePicture(const std::string& name, int sheet);
std::string armatureSheet(const std::string& name, int sheet);
std::string armatureDescription(const std::string& name);

/// Every file the game cannot start without (relative to the assets): placeholders, tables,
/// layouts, armatures and their sheets, sprite sheets and pictures. Sounds are optional.
std::vector<std::string> neededFiles();
