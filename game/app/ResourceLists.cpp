/*
 * Holds the tables of what is registered or preloaded ahead of play, and derives the list of
 * needed files from them. loadingPass() returns fixed passes for targets 1 to 3, while
 * battleLoadingPass() builds one from the level; in both, the order of the steps is the order of
 * registration. neededFiles() walks the same passes, so an armature, sheet or texture added to a
 * pass is picked up there too. Frame animations take a separate way, through allFrameAnimations().
 */
#include "app/ResourceLists.h"

#include <algorithm>
#include <cstdio>

namespace {

// The values follow the field order of FrameAnimationLoad. Numbering starts at 1, so last is also
// the frame count: "chongjibo_0%d.png" with 9 gives chongjibo_01.png to chongjibo_09.png. A tenth
// frame would become chongjibo_010.png, because the zero is a fixed part of the pattern.
FrameAnimationLoad files(const char* name, const char* pattern, int last, float delay = 0.15f, bool endless = true) {
    return {name, pattern, 1, last, false, delay, endless};
}

// Here the pattern names frames inside a sprite sheet, not files, so the sheet must be registered
// before the animation. These always loop.
FrameAnimationLoad frames(const char* name, const char* pattern, int last, float delay = 0.15f) {
    return {name, pattern, 1, last, true, delay, true};
}

const std::vector<FrameAnimationLoad>& firstAnimations() {
    static const std::vector<FrameAnimationLoad> list = {
        files("laserEffectAnimation", "laserEffectAnimation_0%d.png", 3),
        files("chongjiboAnimation", "chongjibo_0%d.png", 9),
        files("daoDanTailAnimation", "daoDanTail_0%d.png", 2),
        files("enemy_4_bullet_1Animation", "enemy_4_bullet_1_0%d.png", 4),
        files("enemy_4_bullet_2Animation", "enemy_4_bullet_2_0%d.png", 2),
        frames("nextSpeakAnimation", "jiantou%d.png", 3),
        files("laserHurtAnimation", "mainRoleLaserHurt_0%d.png", 3, 0.05f),
    };
    return list;
}

const std::vector<FrameAnimationLoad>& secondAnimations() {
    // moneyCarAnimation passes false for endless and so plays once: 2 frames of 0.15 s, 0.3 s in
    // all. The others loop.
    static const std::vector<FrameAnimationLoad> list = {
        files("missielTail_Animation", "missielTail_%d.png", 2),
        files("starGemAnimation", "daoju01/star0%d.png", 5),
        files("purpleGemAnimation", "daoju01/purpleGem0%d.png", 4),
        files("greenGemAnimation", "daoju01/greenGem0%d.png", 4),
        files("missileHeadAnimation", "zhadanguang0%d.png", 2),
        files("moneyCarAnimation", "jinbiche_%d.png", 2, 0.15f, false),
        files("mainRoleLaserAnimation", "mainRoleLaser_0%d.png", 4),
        files("xiangguangAnimation", "xingguang0%d.png", 5),
        frames("shengjiAnimation", "shengjiUp_0%d.png", 5),
    };
    return list;
}

const std::vector<FrameAnimationLoad>& tailAnimations() {
    static const std::vector<FrameAnimationLoad> list = {
        files("DRNTailAnimation", "DRN_Tail_0%d.png", 2, 0.05f),
        files("carTailAnimation", "car_tail_0%d.png", 2, 0.05f),
    };
    return list;
}

ArmatureLoad enemy(int n) {
    return {"ZQV_Enemy_AnimalArmature" + std::to_string(n), 1};
}
ArmatureLoad plane(int n) {
    return {"ZQV_Enemy_PlaneArmature" + std::to_string(n), 1};
}
// sheets must match the numbered files that exist: with 2, both sheet 0 and sheet 1 are registered
// and are listed by neededFiles().
ArmatureLoad boss(int n, int sheets = 1) {
    return {"ZQV_Boos_Armature" + std::to_string(n), sheets};
}
// These two are built during static initialization and copied at the first call of
// battleLoadingPass(), so that call must not come from another file's static initializer.
const ArmatureLoad kLaser{"ZQV_Effect_Laser_Armature1", 1};
const ArmatureLoad kAirdrop{"ZQV_Effect_Airdrop_Armature", 1};

} // namespace

const std::vector<std::string>& preloadedMusic() {
    static const std::vector<std::string> list = {"sound/menu.mp3",       "sound/passSound1.mp3", "sound/passSound2.mp3",
                                                  "sound/passSound3.mp3", "sound/boss1.mp3",      "sound/moneyBGM.mp3"};
    return list;
}

const std::vector<std::string>& preloadedEffects() {
    // Built by a lambda so that loops can fill the list once, on the first call: 17 names here, 6
    // numbered ones and 8 more, 31 in all.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l = {"sound/bossDead.mp3", "sound/attack.mp3",      "sound/dead.mp3",    "sound/enterymoney.mp3",
                                      "sound/explode.mp3",  "sound/getProp.mp3",     "sound/warning.mp3", "sound/win.mp3",
                                      "sound/win1.mp3",     "sound/yun.mp3",         "sound/redGem.ogg",  "sound/blueGem.ogg",
                                      "sound/starGem.ogg",  "sound/daodansheng.ogg", "sound/KVSpeak.mp3", "sound/MLSpeak.mp3",
                                      "sound/PYSpeak.mp3"};
        for (int i = 1; i <= 6; ++i) l.push_back("sound/NPCDead_0" + std::to_string(i) + ".mp3");
        for (const char* s : {"sound/smallBossDead_01.mp3", "sound/KVbaozou.mp3", "sound/MLbaozou.mp3", "sound/PYbaozou.mp3",
                              "sound/DRNbaozou.mp3", "sound/button.mp3", "sound/daojishi.mp3", "sound/laser_warning.mp3"}) {
            l.emplace_back(s);
        }
        return l;
    }();
    return list;
}

const LoadingPass& loadingPass(int target) {
    static const LoadingPass first = [] {
        LoadingPass p;
        // The four braces are armatures, sheets, textures and animations, in the order of
        // LoadStep's fields. An empty pair keeps the place of an unused kind, so none can be left
        // out before a filled one.
        p.steps.push_back({{{"ZQV_Effect_ShowCar_Armature", 2}, {"ZQV_MainRole_AnimalArmature4", 1}}, {}, {}, {}});
        // The sheets must come before the animation steps: the entries made with frames() look up
        // their pictures by name in the sheet cache, and would fail to register if this step moved
        // below them.
        p.steps.push_back({{},
                           {{"allUI.plist", "allUI.png"},
                            {"allDialogue.plist", "allDialogue.png"},
                            {"shengjiUp.plist", "shengjiUp.png"},
                            {"selectPassBg.plist", "selectPassBg.jpg"}},
                           {},
                           {}});
        p.steps.push_back({{}, {}, {"dunExplode.png", "bg_money.jpg"}, {}});
        p.steps.push_back({{}, {}, {}, firstAnimations()});
        p.steps.push_back({{{"ZQV_Animal_Armature1", 1}}, {}, {}, {}});
        p.steps.push_back({{}, {}, {}, secondAnimations()});
        LoadStep effects;
        for (const char* name : {"ZQV_Effect_Armature1", "ZQV_Effect_WaringArmature", "ZQV_Effect_hudun_Armature",
                                 "ZQV_Effect_Portal_Armature", "ZQV_Effect_DaZhao_Armature", "ZQV_Effect_gemExplode_Armature",
                                 "ZQV_bullet1Explode_AnimalArmature", "ZQV_Effect_KVFace_Armature", "ZQV_Effect_PYFace_Armature",
                                 "ZQV_Effect_DRNFace_Armature", "ZQV_Effect_firstScene_Armature"}) {
            effects.armatures.push_back({name, 1});
        }
        p.steps.push_back(effects);
        // Keep last to one sheet in every pass: the loading scene's asynchronous call registers
        // sheet 0 alone.
        p.last = {"ZQV_MainRole_AnimalArmature3", 1};
        return p;
    }();
    static const LoadingPass second = [] {
        LoadingPass p;
        p.steps.push_back({{}, {}, {}, tailAnimations()});
        p.last = {"ZQV_Effect_MLFace_Armature", 1};
        return p;
    }();
    static const LoadingPass third = [] {
        LoadingPass p;
        p.steps.push_back({{{"ZQV_MainRole_AnimalArmature1", 1},
                            {"ZQV_MainRole_AnimalArmature2", 1},
                            {"ZQV_Effect_EnemyExplode_Armature", 2},
                            {"ZQV_Effect_BossVS_Armature", 1}},
                           {},
                           {},
                           {}});
        p.last = {"ZQV_Effect_chongjiGuang_Armature", 1};
        return p;
    }();
    // An empty pass for any other target. It is static because the function returns a reference,
    // which must outlive the call. Target 4 does not come through here; the loading scene uses
    // battleLoadingPass() for it.
    static const LoadingPass none;
    switch (target) {
    case 1:
        return first;
    case 2:
        return second;
    case 3:
        return third;
    default:
        return none;
    }
}

LoadingPass battleLoadingPass(int level) {
    // One row per level, found at level - 1: level 3 reads perLevel[2], the row that ends with
    // boss(5). Adding a level means a new row here, a wider range in the check below, and a higher
    // limit in the loop of neededFiles().
    static const std::vector<std::vector<ArmatureLoad>> perLevel = {
        {enemy(9), enemy(1), enemy(8), enemy(16), enemy(4), boss(1, 2)},
        {kLaser, enemy(12), enemy(3), enemy(16), enemy(9), enemy(8), enemy(4), boss(2)},
        {kAirdrop, enemy(13), enemy(8), enemy(1), enemy(16), enemy(3), enemy(4), enemy(14), enemy(2), boss(5)},
        {enemy(13), enemy(1), enemy(16), enemy(4), plane(1), plane(4), enemy(9), enemy(7), boss(4)},
        {kAirdrop, kLaser, enemy(1), enemy(16), enemy(4), plane(1), plane(4), enemy(7), enemy(9), enemy(15), boss(3, 2), enemy(2),
         enemy(10)},
        {kLaser, boss(1, 2), boss(3, 2), boss(2), boss(4), boss(5), boss(6)},
    };
    LoadingPass p;
    // The range check comes before the subtraction and the cast, so level 0 or 7 adds no step and
    // cannot index outside the table.
    if (level >= 1 && level <= 6) p.steps.push_back({perLevel[size_t(level - 1)], {}, {}, {}});
    p.last = {"ZQV_Animal_Armature2", 1};
    return p;
}

// A new animation list must be added here as well as to its pass, because neededFiles() takes
// frame pictures from this function and not from the steps.
std::vector<FrameAnimationLoad> allFrameAnimations() {
    std::vector<FrameAnimationLoad> all = firstAnimations();
    all.insert(all.end(), secondAnimations().begin(), secondAnimations().end());
    all.insert(all.end(), tailAnimations().begin(), tailAnimations().end());
    return all;
}

// The sheet number follows the name with no separator, so "ZQV_Effect_Laser_Armature1" with sheet
// 0 gives "Animation/ZQV_Effect_Laser_Armature10.png". Read that ending as armature 1, sheet 0,
// not as armature 10.
std::string armaturePicture(const std::string& name, int sheet) {
    return "Animation/" + name + std::to_string(sheet) + ".png";
}
std::string armatureSheet(const std::string& name, int sheet) {
    return "Animation/" + name + std::to_string(sheet) + ".plist";
}
// Takes no sheet number: the sheets of an armature share one description.
std::string armatureDescription(const std::string& name) {
    return "Animation/" + name + ".ExportJson";
}

const std::vector<std::string>& layoutFiles() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        for (const char* name : {"loading", "firstScene", "selectPass", "selectBear", "growup", "pintu", "mainScene", "pause",
                                 "revive", "lose", "win", "dialogue"}) {
            // "loading" becomes "ZQV_UI/ZQV_UI_loading.ExportJson", the path LoadingScene::init()
            // opens; the two must stay the same.
            l.push_back(std::string("ZQV_UI/ZQV_UI_") + name + ".ExportJson");
        }
        return l;
    }();
    return list;
}

const std::vector<std::string>& scenePictures() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l = {"logo1.png", "logo2.png", "bg_money.jpg", "jiaqiangBar.png"};
        for (int level = 1; level <= 6; ++level) l.push_back("bg" + std::to_string(level) + ".jpg");
        return l;
    }();
    return list;
}

std::vector<std::string> neededFiles() {
    std::vector<std::string> files = {"placeholders.json", "data/ZQV_Growup_Data.json", "data/ZQV_RecommendFire_Data.json"};
    files.insert(files.end(), layoutFiles().begin(), layoutFiles().end());
    files.insert(files.end(), scenePictures().begin(), scenePictures().end());
    // Adds the files of one pass, starting from its last armature, which is kept outside the steps
    // and would otherwise be missed. Animations are skipped here and added further down.
    const auto addPass = [&files](const LoadingPass& pass) {
        std::vector<ArmatureLoad> armatures = {pass.last};
        for (const LoadStep& step : pass.steps) {
            armatures.insert(armatures.end(), step.armatures.begin(), step.armatures.end());
            for (const SheetLoad& sheet : step.sheets) {
                files.push_back(sheet.plist);
                files.push_back(sheet.picture);
            }
            files.insert(files.end(), step.textures.begin(), step.textures.end());
        }
        for (const ArmatureLoad& armature : armatures) {
            files.push_back(armatureDescription(armature.name));
            for (int sheet = 0; sheet < armature.sheets; ++sheet) {
                files.push_back(armaturePicture(armature.name, sheet));
                files.push_back(armatureSheet(armature.name, sheet));
            }
        }
    };
    for (int target = 1; target <= 3; ++target) addPass(loadingPass(target));
    for (int level = 1; level <= 6; ++level) addPass(battleLoadingPass(level));
    for (const FrameAnimationLoad& animation : allFrameAnimations()) {
        // Frames from a sheet have no files of their own; the sheet's plist and picture are
        // already in the list.
        if (animation.fromSheet) continue;
        for (int frame = animation.first; frame <= animation.last; ++frame) {
            char name[256];
            // Must format names just as LoadingScene::registerFrameAnimation() does, or the list
            // would name files the game does not open.
            std::snprintf(name, sizeof name, animation.pattern.c_str(), frame);
            files.emplace_back(name);
        }
    }
    // The catalog first: without it every picture is missing, and it is the one to name.
    std::sort(files.begin() + 1, files.end());
    // unique() removes only neighbours that are equal, so it relies on the sort just above.
    // Repeats are normal: bg_money.jpg is both a texture of the first pass and a scene picture,
    // and enemy(16) is used by several levels.
    files.erase(std::unique(files.begin() + 1, files.end()), files.end());
    return files;
}
