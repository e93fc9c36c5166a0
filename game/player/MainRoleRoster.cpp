// The roster: one row per character.
#include "player/MainRoleRoster.h"

#include "player/MainRole_AnimalArmatureDRN.h"
#include "player/MainRole_AnimalArmatureKV.h"
#include "player/MainRole_AnimalArmatureML.h"
#include "player/MainRole_AnimalArmaturePY.h"

#include <array>

namespace {

// Maps a character number to its data and to the functions that build it. These two templates wrap
// each class's own factories in plain functions with one signature, so that the table can hold
// them side by side. create and createPreview both look up the row through character and then call
// the function stored there, so neither names a concrete class.
template <class Character> MainRole_Armature* battleOf(MainScene* scene) {
    return Character::create(scene);
}
template <class Character> MainRole_Armature* previewOf(engine::Node* panel) {
    return Character::createPreview(panel);
}

// Rows are found by position, so each must stand at its first value minus one; nothing checks that
// the two agree. Values fill the fields of MainRoleCharacter in declared order, and swapping
// neighbours of the same type still compiles. A further character needs the array size and the
// upper bound in character() raised together.
const std::array<MainRoleCharacter, 4> kCharacters{{
    {1,
     "ML",
     "ZQV_MainRole_AnimalArmature2",
     5,
     5,
     "carTailAnimation",
     {-20, -64},
     {17, -64},
     1,
     1,
     1,
     1,
     "ML_motuo1",
     "ZQV_Effect_MLFace_Armature",
     {66, 732},
     "ZQV_UI_mainScene/XIcon_ML.png",
     "MLIcon.png",
     "sound/MLbaozou.mp3",
     false,
     battleOf<MainRole_AnimalArmatureML>,
     previewOf<MainRole_AnimalArmatureML>},
    {2,
     "PY",
     "ZQV_MainRole_AnimalArmature3",
     6,
     6,
     "carTailAnimation",
     {-14, -77},
     {18, -77},
     1,
     0.5f,
     1,
     1,
     "PY_run_1",
     "ZQV_Effect_PYFace_Armature",
     {69, 731},
     "ZQV_UI_mainScene/XIcon_PY.png",
     "PYIcon.png",
     "sound/PYbaozou.mp3",
     false,
     battleOf<MainRole_AnimalArmaturePY>,
     previewOf<MainRole_AnimalArmaturePY>},
    {3,
     "KV",
     "ZQV_MainRole_AnimalArmature1",
     5,
     5,
     "carTailAnimation",
     {-21, -75},
     {22, -74},
     1,
     1,
     1,
     1,
     "KV_run_1",
     "ZQV_Effect_KVFace_Armature",
     {67, 734},
     "ZQV_UI_mainScene/XIcon_KV.png",
     "KVIcon.png",
     "sound/KVbaozou.mp3",
     true,
     battleOf<MainRole_AnimalArmatureKV>,
     previewOf<MainRole_AnimalArmatureKV>},
    {4,
     "DRN",
     "ZQV_MainRole_AnimalArmature4",
     5,
     6,
     "DRNTailAnimation",
     {-8, -48},
     {7, -59},
     0.5f,
     0.5f,
     100,
     10,
     "DRN_run_1",
     "ZQV_Effect_DRNFace_Armature",
     {69, 731},
     "ZQV_UI_mainScene/XIcon_DRN.png",
     "DRNIcon.png",
     "sound/DRNbaozou.mp3",
     false,
     battleOf<MainRole_AnimalArmatureDRN>,
     previewOf<MainRole_AnimalArmatureDRN>},
}};

} // namespace

const MainRoleCharacter* MainRoleRoster::character(int bearIndex) {
    // Numbers run from 1 to 4: 3 gives index 2, the KV row, while 0 and 5 give null. The pointer
    // leads into the constant table, so it stays valid and must not be freed.
    return bearIndex >= 1 && bearIndex <= 4 ? &kCharacters[size_t(bearIndex - 1)] : nullptr;
}

MainRole_Armature* MainRoleRoster::create(MainScene* scene, int bearIndex) {
    const MainRoleCharacter* row = character(bearIndex);
    // An unknown number builds nothing and returns null, so callers must check the result before
    // using it.
    return row ? row->create(scene) : nullptr;
}

MainRole_Armature* MainRoleRoster::createPreview(engine::Node* panel, int bearIndex) {
    const MainRoleCharacter* row = character(bearIndex);
    return row ? row->createPreview(panel) : nullptr;
}
