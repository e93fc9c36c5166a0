// The enemy projectiles' fields in state dumps: kind, velocity and rotation of every bullet and
// shadow, a falling missile's arming, a boss missile's target, a hint's kind and a warning's
// loops. Registered with DumpRegistry at start-up (EnemyBullet.cpp); `install` adds it again after a test
// cleared the registry.
#pragma once

class DumpValue;
namespace engine {
class Node;
}

class EnemyProjectileDump {
public:
    /// Adds the writer to DumpRegistry.
    static void install();
    /// Writes `node`'s fields when it is an enemy projectile, a hint or a warning.
    static void write(const engine::Node& node, DumpValue& fields);
};
