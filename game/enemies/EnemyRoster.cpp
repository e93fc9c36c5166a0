// The roster: a factory and a lone placement for each row of kEnemyKinds.
#include "enemies/EnemyRoster.h"

#include "base/Random.h"

#include "enemies/Enemy_AnimalArmature.h"

#include <cstdlib>
#include <utility>

using namespace engine;

namespace {

using Factory = Enemy_AnimalArmature* (*)(MainScene*, float, int);

template <int K> Enemy_AnimalArmature* make(MainScene* scene, float x, int stopY) {
    return Enemy_AnimalArmatureOf<K>::create(scene, x, stopY);
}

template <size_t... I> constexpr std::array<Factory, sizeof...(I)> factories(std::index_sequence<I...>) {
    return {&make<int(I)>...};
}
constexpr auto kFactories = factories(std::make_index_sequence<kEnemyKindCount>());

/// Where the level script puts one enemy of each row alone: spawn x and stop height.
constexpr std::array<Vec2, kEnemyKindCount> kLonePlaces = {{
    {240, 450},                                   // Enemy_AnimalArmature1, the mid-boss
    {240, 500}, {240, 500}, {240, 500}, {0, 400}, // Enemy_AnimalArmature5: x drawn beyond the left edge
    {130, 0},                                     // Enemy_AnimalArmature8: stop height its own
    {240, 500}, {240, 500}, {240, 500}, {240, 500}, {240, 500},
    {240, 500}, {240, 500}, {240, 500}, {240, 400}, // Enemy_AnimalArmature18, the mid-boss
    {240, 500}, {240, 400},                         // Enemy_AnimalArmature20, the mid-boss
    {240, 500}, {240, 500},                         // the planes, from (240, 800)
}};

int rowOf(const std::string& name) {
    for (size_t n = 0; n < kEnemyKinds.size(); ++n) {
        if (name == kEnemyKinds[n].name) return int(n);
    }
    return -1;
}

} // namespace

Enemy_AnimalArmature* EnemyRoster::create(MainScene* scene, const std::string& name, const Vec2* at) {
    int row = rowOf(name);
    if (row < 0 || !scene) return nullptr;
    Vec2 place = at ? *at : kLonePlaces[size_t(row)];
    if (!at && row == kEnemy5) place.x = float(-100 - engine::Random::next() % 100);
    return kFactories[size_t(row)](scene, place.x, int(place.y));
}

std::vector<std::string> EnemyRoster::names() {
    std::vector<std::string> out;
    for (const EnemyKind& kind : kEnemyKinds) out.emplace_back(kind.name);
    return out;
}

bool EnemyRoster::knows(const std::string& name) {
    return rowOf(name) >= 0;
}

const EnemyKind* EnemyRoster::kindOf(const std::string& name) {
    int row = rowOf(name);
    return row < 0 ? nullptr : &kEnemyKinds[size_t(row)];
}
