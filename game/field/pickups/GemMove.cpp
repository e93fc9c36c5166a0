// The dropped gem's burst.
#include "field/pickups/GemMove.h"

#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "base/Random.h"

#include <cstdlib>

using namespace engine;

GemMove* GemMove::create(MainScene* scene, const Vec2& position, int kind) {
    if (!animationOf(kind)) return nullptr;
    return initAndAutorelease(new GemMove(scene, position, kind));
}

bool GemMove::init() {
    if (!Gem::init()) return false;
    setScale(0.7f);
    const float sideways = float(engine::Random::next() % 100);
    // Each draw has its own statement, which fixes the order. Draws of 30, 20 and 4 give 30
    // sideways and 170 up, then the even third draw flips the first: (-30, 170).
    burst = {sideways, float(150 + engine::Random::next() % 100)};
    if (engine::Random::next() % 2 == 0) burst.x = -sideways;
    // The fall is scheduled only when the burst ends; otherwise the action and the fall would both
    // be moving the gem.
    runAction(Sequence::create(MoveBy::create(0.3f, burst), CallFunc::create([this] { schedule(&Gem::moveStraightMoving); })));
    return true;
}
