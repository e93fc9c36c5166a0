// Bosses 3 to 6: everything they do is their row of kBossKinds (routines, cycles, phase change),
// so one template makes the four classes the level script and the state dump name.
#pragma once

#include "base/Create.h"
#include "enemies/bosses/Boss_Armature.h"

template <int N> class Boss_ArmatureOf : public Boss_Armature {
    static_assert(N >= 3 && N <= 6);

public:
    static Boss_ArmatureOf* create(MainScene* scene, int x, int arrivalKind) {
        return engine::initAndAutorelease(new Boss_ArmatureOf(scene),
                                          [&](Boss_ArmatureOf* b) { return b->initBoss(x, arrivalKind); });
    }

private:
    explicit Boss_ArmatureOf(MainScene* owner) : Boss_Armature(owner, bossKind(N)) {}
};

using Boss_Armature3 = Boss_ArmatureOf<3>;
using Boss_Armature4 = Boss_ArmatureOf<4>;
using Boss_Armature5 = Boss_ArmatureOf<5>;
using Boss_Armature6 = Boss_ArmatureOf<6>;
