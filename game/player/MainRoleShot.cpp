// Firing the rows of the characters' fire tables.
#include "player/MainRoleShot.h"

#include "player/MainRoleBullet.h"
#include "player/MainRole_Armature.h"

#include <array>
#include <utility>

using namespace engine;

namespace {

using Factory = MainRoleBullet* (*)(MainRole_Armature&, const Vec2&, float);

// The role's scene decides where the bullet goes: a character with a scene fires into the battle,
// one without fires into its previewParent. Every kind becomes its own instantiation with the same
// signature, so all of them fit one table of Factory pointers.
template <int Kind> MainRoleBullet* make(MainRole_Armature& role, const Vec2& at, float angle) {
    if (role.scene) return MainRoleBulletOf<Kind>::create(role.scene, at, angle, MainRoleShot::kSpeed);
    return MainRoleBulletOf<Kind>::createPreview(role.previewParent, at, angle, MainRoleShot::kSpeed);
}

/// The factory of every straight kind by number; kind 16 has none.
template <size_t... I> constexpr std::array<Factory, sizeof...(I) + 1> factories(std::index_sequence<I...>) {
    return {nullptr, (I + 1 == 16 ? Factory{nullptr} : &make<int(I + 1 == 16 ? 1 : I + 1)>)...};
}
constexpr auto kFactories = factories(std::make_index_sequence<18>());

} // namespace

MainRoleBullet* MainRoleShot::fire(MainRole_Armature& role, const MainRoleShot& shot) {
    // Kind 0, negative kinds, 16 and anything from 19 up end here, before the table is called. The
    // test for less than 1 comes first so that a negative kind is never cast to an index.
    if (shot.kind < 1 || size_t(shot.kind) >= kFactories.size() || !kFactories[size_t(shot.kind)]) return nullptr;
    return kFactories[size_t(shot.kind)](role, role.getPosition() + Vec2{shot.dx, shot.dy}, shot.tilt);
}

bool MainRoleShot::volley(MainRole_Armature& role, std::span<const MainRoleShot> shots) {
    if (!role.volleyDue()) return false;
    // The results are ignored, so a row that gives no bullet does not stop the rows after it.
    for (const MainRoleShot& shot : shots) fire(role, shot);
    // Counted once per volley, however many rows were fired.
    role.playSound();
    return true;
}
